#include "crc16.h"

#include <array>

namespace kt {

namespace {

constexpr std::uint16_t kPolynomial = 0xA001;

// The register's change for each value of its low byte, worked out bit by bit once: a byte
// then costs one look-up instead of eight shifts.
constexpr std::array<std::uint16_t, 256> kByteSteps = [] {
    std::array<std::uint16_t, 256> steps{};
    for (unsigned value = 0; value < steps.size(); ++value) {
        auto reg = static_cast<std::uint16_t>(value);
        for (int bit = 0; bit < 8; ++bit) {
            const bool lsb = (reg & 1U) != 0;
            reg = static_cast<std::uint16_t>(reg >> 1);
            if (lsb) {
                reg ^= kPolynomial;
            }
        }
        steps[value] = reg;
    }
    return steps;
}();

} // namespace

std::uint16_t crc16Value(std::span<const std::uint8_t> bytes) {
    std::uint16_t reg = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        reg = static_cast<std::uint16_t>((reg >> 8) ^ kByteSteps[(reg ^ byte) & 0xFFU]);
    }
    return reg;
}

CrcBytes Crc16(std::span<const std::uint8_t> cmdstring, std::size_t last) {
    const std::uint16_t reg = crc16Value(cmdstring.first(last + 1));
    return {static_cast<std::uint8_t>(reg & 0xFF), static_cast<std::uint8_t>(reg >> 8)};
}

} // namespace kt
