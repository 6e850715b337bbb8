#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kt {

// CRC-16/MODBUS split the way the request frame stores it: `hiByte` carries the CRC's
// low-order byte (sent first, frame byte 6), `loByte` its high-order byte (frame byte 7).
struct CrcBytes {
    std::uint8_t hiByte = 0;
    std::uint8_t loByte = 0;
};

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF) over bytes 0 to `last`.
CrcBytes Crc16(std::span<const std::uint8_t> cmdstring, std::size_t last);

// The whole CRC as a 16-bit value, for callers that check a frame rather than build one.
std::uint16_t crc16Value(std::span<const std::uint8_t> bytes);

} // namespace kt
