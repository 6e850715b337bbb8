#include "crc16.h"

namespace kt {

std::uint16_t crc16Value(std::span<const std::uint8_t> bytes) {
    std::uint16_t reg = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        reg ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            const bool lsb = (reg & 1U) != 0;
            reg = static_cast<std::uint16_t>(reg >> 1);
            if (lsb) {
                reg ^= 0xA001;
            }
        }
    }
    return reg;
}

CrcBytes Crc16(std::span<const std::uint8_t> cmdstring, std::size_t last) {
    const std::uint16_t reg = crc16Value(cmdstring.first(last + 1));
    return {static_cast<std::uint8_t>(reg & 0xFF), static_cast<std::uint8_t>(reg >> 8)};
}

} // namespace kt
