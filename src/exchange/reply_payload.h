#pragma once

#include "exchange/exchange_facts.h"
#include "operations/register_table.h"

#include <span>

namespace kt::exchange {

// What a checked reply to `request` says: the readings of a register read, the address of an
// address read, a parameter write's echo or an address change, the text of the device
// information.
Payload payloadOf(const Request& request, std::span<const std::uint8_t> reply);

// The readings of the decoded registers of a read from `firstRegister`: each register's value by
// its own row of the register table, the boxes' texts as decoded.
std::vector<RegisterReading> registerReadings(int firstRegister,
                                              std::span<const DecodedRegister> decoded);

} // namespace kt::exchange
