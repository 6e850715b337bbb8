#pragma once

#include "exchange/exchange_facts.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace kt::traffic {

// The essentials of one ended exchange, as the traffic log keeps them: what each column, the
// file line and its detail are made from, and no more.
struct Entry {
    std::int64_t sentAtMs = 0; // the request's send time, milliseconds since the epoch
    QString device;            // shared with the port's own name, not a copy per entry
    QByteArray received;
    double typed = 0.0; // exchange::Purpose::Write: the number typed
    float roundTripMs = 0.0F;
    std::int32_t baud = 0;
    RequestFrame frame{};
    exchange::Purpose purpose = exchange::Purpose::Read;
    exchange::Outcome outcome = exchange::Outcome::NoReply;
    exchange::EndCause cause = exchange::EndCause::Handled;
    bool hasExceptionCode = false;
    std::uint8_t exceptionCode = 0;
    std::int8_t parameter = -1;      // exchange::Purpose::Write
    std::int16_t targetAddress = -1; // exchange::Purpose::AddressChange
    // No exchange: the line went away ("线路中断"); only the time, port and baud rate hold.
    bool lineLost = false;

    static Entry from(const exchange::Ended& ended);
    static Entry lineLoss(const exchange::PortEvent& event);

    std::uint8_t station() const { return frame[0]; }
    // The register value a write sent.
    std::uint16_t sentValue() const { return static_cast<std::uint16_t>(frame[4] << 8 | frame[5]); }
};

inline constexpr std::size_t kOutcomeCount = 7;
// The outcomes in the order the tab and the files list them.
inline constexpr std::array<exchange::Outcome, kOutcomeCount> kOutcomes = {
    exchange::Outcome::Ok,           exchange::Outcome::CrcError,
    exchange::Outcome::WrongStation, exchange::Outcome::WrongFunction,
    exchange::Outcome::Exception,    exchange::Outcome::Short,
    exchange::Outcome::NoReply,
};

// The register reads of one hour of the session (single and polled) by outcome.
struct HourCounts {
    std::int64_t fromMs = 0; // the session's first exchange, and whole hours on
    std::uint64_t reads = 0;
    std::array<std::uint64_t, kOutcomeCount> outcomes{};

    std::uint64_t count(exchange::Outcome outcome) const {
        return outcomes[static_cast<std::size_t>(outcome)];
    }
};

// The last `capacity` exchanges, oldest first; when full, each new one pushes the oldest out.
// Of a reply it keeps the first kKeptReplyBytes (the longest reply asked for is 25 bytes; more is
// noise on the line), so that it holds at most capacity x (sizeof(Entry) + kKeptReplyBytes).
// It counts every exchange of the session by outcome, kept or not, and the register reads per
// hour of the session; a lost line is a row of its own and no outcome.
class Store {
public:
    static constexpr std::size_t kCapacity = 100'000;
    static constexpr qsizetype kKeptReplyBytes = 256;
    static constexpr std::int64_t kHourMs = 3'600'000;

    explicit Store(std::size_t capacity = kCapacity);

    void append(Entry entry);

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }
    // Entry `index`, 0 the oldest kept.
    const Entry& at(std::size_t index) const;

    // Every exchange appended this session; the kept ones are numbered
    // firstSequence() ... appended() - 1.
    std::uint64_t appended() const { return appended_; }
    std::uint64_t firstSequence() const { return appended_ - entries_.size(); }
    // The entry numbered `sequence`, which must be kept.
    const Entry& bySequence(std::uint64_t sequence) const {
        return at(static_cast<std::size_t>(sequence - firstSequence()));
    }

    std::uint64_t count(exchange::Outcome outcome) const {
        return counts_[static_cast<std::size_t>(outcome)];
    }
    // The hours of the session from its first exchange, each with its reads; an hour without
    // a read is there with none.
    const std::deque<HourCounts>& hours() const { return hours_; }

private:
    void countHour(const Entry& entry);

    std::size_t capacity_;
    std::vector<Entry> entries_;
    std::size_t oldest_ = 0; // the slot of entry 0 once the ring is full
    std::uint64_t appended_ = 0;
    std::array<std::uint64_t, kOutcomeCount> counts_{};
    std::deque<HourCounts> hours_;
};

} // namespace kt::traffic
