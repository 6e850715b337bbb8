/*
 * Compares two snapshots of a driver's event counters through a table that pairs each counter with
 * its event number. The table's order is the order of the result.
 */
#include "line_events.h"

#include "serial/comm_events.h"

namespace kt {

std::vector<int> changedEventKinds(const line::EventCounts& before,
                                   const line::EventCounts& after) {
    using Count = std::uint32_t line::EventCounts::*;
    static constexpr struct {
        Count count;
        int kind;
    } kKinds[] = {
        {&line::EventCounts::cts, kEvCts},
        {&line::EventCounts::dsr, kEvDsr},
        {&line::EventCounts::carrier, kEvCarrierLost},
        {&line::EventCounts::ring, kEvRing},
        {&line::EventCounts::breaks, kEventBreak},
        {&line::EventCounts::framing, kEventFrame},
        {&line::EventCounts::overrun, kEventOverrun},
        {&line::EventCounts::bufferOverrun, kEventRxOver},
        {&line::EventCounts::parity, kEventRxParity},
    };
    std::vector<int> kinds;
    // A kind is listed once however far its count moved: cts going from 4 to 6 and parity from 0
    // to 1 gives {3, 1009}. Equal snapshots give an empty list.
    for (const auto& entry : kKinds) {
        // The driver's counts only grow; a wrapped count has changed all the same.
        if (before.*entry.count != after.*entry.count) {
            kinds.push_back(entry.kind);
        }
    }
    return kinds;
}

} // namespace kt
