#pragma once

#include <QtGlobal>

#include <cstdint>
#include <optional>

// The serial control's calls on the line itself, below what QSerialPort offers: the only place
// that speaks to the operating system's terminal interface.
namespace kt::line {

// The counts of line events a driver keeps: modem-line changes and receive errors.
struct EventCounts {
    std::uint32_t cts = 0;
    std::uint32_t dsr = 0;
    std::uint32_t ring = 0;
    std::uint32_t carrier = 0;
    std::uint32_t breaks = 0;
    std::uint32_t framing = 0;
    std::uint32_t overrun = 0;
    std::uint32_t bufferOverrun = 0;
    std::uint32_t parity = 0;

    bool operator==(const EventCounts&) const = default;
};

// Keeps a reader of the line asleep until `count` bytes (1 to 255) wait.
bool setWakeMinimum(qintptr handle, int count);

// Reads, without waiting, every byte that waits in the driver and appends it to `into`.
void readWaiting(qintptr handle, QByteArray& into);

// Writes what the driver takes now, without waiting; the count written, 0 when it takes nothing.
qint64 writeNow(qintptr handle, const char* bytes, qint64 size);

// The driver's counts; none where the driver keeps none, as on a pseudo-terminal.
std::optional<EventCounts> eventCounts(qintptr handle);

} // namespace kt::line
