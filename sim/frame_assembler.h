#pragma once

#include "modbus/request_frame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kt::sim {

// Cuts the received byte stream into 8-byte requests with a good CRC. Bytes that cannot start
// one are dropped one at a time until the frame lines up again, and a partial frame left
// before a line silence is discarded, as a slave on a real line would.
class FrameAssembler {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameAssembler(std::chrono::microseconds silence) : silence_(silence) {}

    void add(std::span<const std::uint8_t> bytes, Clock::time_point arrival);

    std::optional<RequestFrame> nextFrame();

    // Bytes dropped since the last call, for the traffic log.
    std::vector<std::uint8_t> takeDiscarded();

private:
    std::chrono::microseconds silence_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> discarded_;
    Clock::time_point lastArrival_{};
};

} // namespace kt::sim
