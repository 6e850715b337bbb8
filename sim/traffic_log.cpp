/*
 * Prints a frame as a single time-stamped line of hex on stderr when logging is enabled.
 */
#include "traffic_log.h"

#include "modbus/hex_text.h"

#include <cstdio>
#include <string>

namespace kt::sim {

void TrafficLog::record(std::string_view direction, std::span<const std::uint8_t> bytes,
                        std::chrono::steady_clock::time_point when) const {
    // pop_back() below needs at least one byte.
    if (!enabled_ || bytes.empty()) {
        return;
    }
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(when.time_since_epoch()).count();
    std::string hex = requestText(bytes);
    hex.pop_back(); // requestText ends every byte with a blank
    // The fraction is padded to six digits: 5'000'042 µs prints as 5.000042. A string_view may
    // lack a terminating null, hence the explicit length.
    std::fprintf(stderr, "%lld.%06lld %.*s %s\n", static_cast<long long>(micros / 1'000'000),
                 static_cast<long long>(micros % 1'000'000), static_cast<int>(direction.size()),
                 direction.data(), hex.c_str());
    std::fflush(stderr);
}

} // namespace kt::sim
