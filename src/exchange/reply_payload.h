#pragma once

#include "exchange/exchange_facts.h"

#include <span>

namespace kt::exchange {

// What a checked reply to `request` says: the readings of a register read, the address of an
// address read, a parameter write's echo or an address change, the text of the device
// information.
Payload payloadOf(const Request& request, std::span<const std::uint8_t> reply);

} // namespace kt::exchange
