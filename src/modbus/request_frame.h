#pragma once

#include "crc16.h"

#include <array>
#include <cstdint>

namespace kt {

using RequestFrame = std::array<std::uint8_t, 8>;
using FrameBody = std::array<std::uint8_t, 6>;

// Station, function, then two 16-bit fields (register and count or value), high-order byte first.
constexpr FrameBody frameBody(std::uint8_t station, std::uint8_t function, std::uint16_t first,
                              std::uint16_t second) {
    return {station,
            function,
            static_cast<std::uint8_t>(first >> 8),
            static_cast<std::uint8_t>(first & 0xFF),
            static_cast<std::uint8_t>(second >> 8),
            static_cast<std::uint8_t>(second & 0xFF)};
}

// Bytes 0 to 5 from the body, then the CRC of those six bytes, low-order byte first.
RequestFrame completeFrame(const FrameBody& body, CrcBytes* crcOut = nullptr);

} // namespace kt
