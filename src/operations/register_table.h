#pragma once

#include "modbus/instrument_protocol.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace kt {

// The text that register row `row` (0 to 9) shows for the raw 16-bit value.
QString registerText(int row, std::uint16_t raw);

struct DecodedRegister {
    int row;
    QString text;
};

// The reply to a register read: byte 2 announces the byte count; register k of the reply
// goes to row k. Registers that were not received in full, and those past the tenth, are
// left out.
std::vector<DecodedRegister> decodeRegisterReply(std::span<const std::uint8_t> reply);

} // namespace kt
