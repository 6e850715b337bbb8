#pragma once

#include "modbus/crc16.h"

#include <QByteArray>

#include <vector>

// A whole request frame whose CRC checks: a frame with its own CRC appended checks to 0.
inline bool crcHolds(const QByteArray& frame) {
    const std::vector<std::uint8_t> bytes(frame.begin(), frame.end());
    return frame.size() == 8 && kt::crc16Value(bytes) == 0;
}
