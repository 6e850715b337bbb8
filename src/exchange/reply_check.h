#pragma once

#include "exchange/exchange_facts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kt::exchange {

// What a request's reply must look like.
struct ExpectedReply {
    // The station the reply must come from; none for the address read, which any instrument
    // answers from its own address.
    std::optional<std::uint8_t> station;
    std::uint8_t function = 0;
    // The bytes of a complete reply.
    std::size_t length = 0;
};

ExpectedReply expectedReply(const Request& request);

struct ReplyCheck {
    Outcome outcome = Outcome::NoReply;
    std::optional<std::uint8_t> exceptionCode;
};

// Checks the bytes received for a request as one frame: its last two bytes must be the CRC of
// the bytes before them (an exception reply: its first five bytes). A frame that checks but
// comes from another station or carries another function code says so; bytes that do not
// check are a CRC error once as many as a reply needs have come, and short before that.
ReplyCheck checkReply(const ExpectedReply& expected, std::span<const std::uint8_t> received);

} // namespace kt::exchange
