#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kt::sim {

// The baud rate the line is set to now, as the terminal reports it; none for a descriptor that
// is no terminal. On a pseudo-terminal the tool sets it from its side and either side reads it.
std::optional<unsigned> lineBaud(int fd);

// What a reply sent at `ownBaud` looks like to a receiver set to `lineBaud`. The same rate
// gives the reply itself. At a rate off by a factor of two or more the instrument's receiver
// cannot even make out the request's characters, so it stays silent (empty). Closer rates
// (such as 38400 against 57600) let the characters through as the wrong bits: bytes that are
// no frame, as many as the reply's time on the wire fills at the receiver's rate.
std::vector<std::uint8_t> replyAsSeenAt(std::span<const std::uint8_t> reply, unsigned ownBaud,
                                        unsigned lineBaud);

// Bytes with no frame in them, the same for the same `seed`: what a noisy station sends.
std::vector<std::uint8_t> noiseBytes(std::size_t count, std::uint32_t seed);

} // namespace kt::sim
