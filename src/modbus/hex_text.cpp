/*
 * Turns bytes into spaced hex text, the sent and received forms sharing one two-digit helper.
 */
#include "hex_text.h"

namespace kt {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
}

std::string FormatHex(std::uint8_t bb) {
    // The high four bits come first: 0x0A looks up index 0, then 10, giving "0A".
    return {kDigits[bb >> 4], kDigits[bb & 0x0F]};
}

std::string requestText(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        text += FormatHex(b);
        text += ' ';
    }
    return text;
}

std::string receiveText(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        text += ' ';
        text += FormatHex(b);
    }
    return text;
}

} // namespace kt
