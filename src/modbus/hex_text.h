#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kt {

// Two upper-case hex digits, leading zero below 16.
std::string FormatHex(std::uint8_t bb);

// "01 03 00 ..." : two digits then one space per byte (what was sent).
std::string requestText(std::span<const std::uint8_t> bytes);

// " 01 03 00 ...": one space then two digits per byte (what arrived); empty for no bytes.
std::string receiveText(std::span<const std::uint8_t> bytes);

// The length of the request text, or the receive text, of `byteCount` bytes.
constexpr int hexTextLength(int byteCount) {
    return 3 * byteCount;
}

} // namespace kt
