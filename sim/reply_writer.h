#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace kt::sim {

// Sends replies on a non-blocking line, either whole or paced one byte per character time so
// the tool sees the timing of a real line. It never sleeps: the serve loop waits in poll() until
// nextByteTime() or until the line takes more.
class ReplyWriter {
public:
    using Clock = std::chrono::steady_clock;

    // A zero `pacing` writes each reply in one go.
    ReplyWriter(int fd, std::chrono::microseconds pacing) : fd_(fd), pacing_(pacing) {}

    void queue(std::span<const std::uint8_t> reply, Clock::time_point now);

    bool idle() const { return pending_.empty(); }
    Clock::time_point nextByteTime() const { return nextByteTime_; }

    // Writes whatever is due at `now`, as much as the line takes.
    void writeDue(Clock::time_point now);

private:
    int fd_;
    std::chrono::microseconds pacing_;
    std::vector<std::uint8_t> pending_;
    Clock::time_point nextByteTime_{};
};

} // namespace kt::sim
