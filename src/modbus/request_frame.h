#pragma once

#include "crc16.h"

#include <array>
#include <cstdint>

namespace kt {

using RequestFrame = std::array<std::uint8_t, 8>;
using FrameBody = std::array<std::uint8_t, 6>;

// Bytes 0 to 5 from the body, then the CRC of those six bytes, low-order byte first.
RequestFrame completeFrame(const FrameBody& body, CrcBytes* crcOut = nullptr);

} // namespace kt
