#pragma once

#include "modbus/instrument_protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kt::bench {

// A reply to the read of ten registers from address 1: 01 03 14, twenty data bytes, the CRC.
using RegisterReply =
    std::array<std::uint8_t, protocol::registerReplyLength(protocol::kRegisterCount)>;

// `count` replies with good CRCs in which every register differs from the one before, so that
// each of the ten boxes changes its text from one reply to the next (the last one differs from
// the first as well). Register 9, the baud rate, alternates between 9600 and 4800.
std::vector<RegisterReply> varyingReplies(std::size_t count);

// `count` replies in which only register 0, the temperature, changes from one to the next, as
// when polling an instrument whose readings drift slowly. Register 9 reads 9600 throughout.
std::vector<RegisterReply> driftingReplies(std::size_t count);

} // namespace kt::bench
