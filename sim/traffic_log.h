#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

namespace kt::sim {

// With -v, one line per frame on stderr: "<monotonic seconds.micros> <direction> <hex bytes>".
// Scripts derive the tool's poll period from the rx lines, so each line is flushed at once.
class TrafficLog {
public:
    explicit TrafficLog(bool enabled) : enabled_(enabled) {}

    void record(std::string_view direction, std::span<const std::uint8_t> bytes,
                std::chrono::steady_clock::time_point when) const;

private:
    bool enabled_;
};

} // namespace kt::sim
