/*
 * Flattens ended exchanges and lost lines into entries, and keeps the newest in a ring beside
 * tallies for the whole session. append() counts an entry before storing it, and overwriting one
 * later takes nothing off the tallies. The sequence numbers rest on appended_ and the ring's size
 * changing together in append().
 */
#include "traffic_store.h"

#include <utility>

namespace kt::traffic {

Entry Entry::from(const exchange::Ended& ended) {
    const exchange::Request& request = ended.request;
    Entry entry;
    entry.sentAtMs = exchange::epochMs(request.sentAt);
    entry.device = request.device;
    entry.received = ended.received;
    entry.typed = request.typed;
    entry.roundTripMs = static_cast<float>(ended.roundTripMs);
    entry.baud = request.baud;
    entry.frame = request.frame;
    entry.purpose = request.purpose;
    entry.outcome = ended.outcome;
    entry.cause = ended.cause;
    // The flag tells a reported code 0 from no code at all.
    entry.hasExceptionCode = ended.exceptionCode.has_value();
    entry.exceptionCode = ended.exceptionCode.value_or(0);
    entry.parameter = static_cast<std::int8_t>(request.parameter);
    entry.targetAddress = static_cast<std::int16_t>(request.targetAddress);
    return entry;
}

// Purpose and outcome keep their defaults, Read and NoReply, so lineLost has to be tested before
// either is used.
Entry Entry::lineLoss(const exchange::PortEvent& event) {
    Entry entry;
    entry.sentAtMs = exchange::epochMs(event.at);
    entry.device = event.device;
    entry.baud = event.baud;
    entry.lineLost = true;
    return entry;
}

// At least one slot is needed: with none, append() would index an empty vector and take a
// remainder by zero.
Store::Store(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {
    // Address space only: pages are touched as entries come, and the ring never reallocates.
    entries_.reserve(capacity_);
}

void Store::append(Entry entry) {
    if (!entry.lineLost) {
        ++counts_[static_cast<std::size_t>(entry.outcome)];
        countHour(entry);
    }
    if (entry.received.size() > kKeptReplyBytes) {
        entry.received = entry.received.left(kKeptReplyBytes);
    }
    ++appended_;
    if (entries_.size() < capacity_) {
        entries_.push_back(std::move(entry));
        return;
    }
    // With capacity 3, sequence 4 lands in slot 1 and oldest_ becomes 2, the slot of sequence 2,
    // which firstSequence() now gives (5 - 3).
    entries_[oldest_] = std::move(entry);
    oldest_ = (oldest_ + 1) % capacity_;
}

void Store::countHour(const Entry& entry) {
    if (entry.purpose != exchange::Purpose::Read && entry.purpose != exchange::Purpose::Poll) {
        return;
    }
    // The first read or poll starts the first hour, at its own send time; writes do not.
    if (hours_.empty()) {
        hours_.push_back({entry.sentAtMs, 0, {}});
    }
    // Hours skipped are added empty: a read 2.5 hours after the first adds two, and counts in the
    // second of them.
    while (entry.sentAtMs >= hours_.back().fromMs + kHourMs) {
        hours_.push_back({hours_.back().fromMs + kHourMs, 0, {}});
    }
    // A read timed before its hour (the clock set back) counts in the latest hour.
    HourCounts& hour = hours_.back();
    ++hour.reads;
    ++hour.outcomes[static_cast<std::size_t>(entry.outcome)];
}

const Entry& Store::at(std::size_t index) const {
    // Until the ring is full oldest_ is 0 and `index` is the slot itself. `index` must be below
    // size(); a larger one wraps round to another entry.
    return entries_[(oldest_ + index) % entries_.size()];
}

} // namespace kt::traffic
