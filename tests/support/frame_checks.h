#pragma once

#include "modbus/crc16.h"

#include <QByteArray>
#include <QTest>

#include <vector>

// A whole request frame whose CRC checks: a frame with its own CRC appended checks to 0.
inline bool crcHolds(const QByteArray& frame) {
    const std::vector<std::uint8_t> bytes(frame.begin(), frame.end());
    return frame.size() == 8 && kt::crc16Value(bytes) == 0;
}

// The bytes that the current data row's tag spells in hex ("01 03 00 ...").
inline QByteArray tagBytes() {
    return QByteArray::fromHex(QByteArray(QTest::currentDataTag()).replace(' ', ""));
}
