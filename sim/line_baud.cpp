/*
 * Models what a mismatch of baud rates does to a reply. lineBaud() reads the terminal's output
 * speed, and replyAsSeenAt() compares it with the sender's rate to pass the reply on, drop it or
 * garble it with noiseBytes().
 */
#include "line_baud.h"

#include <termios.h>

#include <algorithm>

namespace kt::sim {

namespace {

struct SpeedCode {
    speed_t code;
    unsigned baud;
};

constexpr SpeedCode kSpeeds[] = {{B1200, 1200},   {B2400, 2400},    {B4800, 4800},
                                 {B9600, 9600},   {B19200, 19200},  {B38400, 38400},
                                 {B57600, 57600}, {B115200, 115200}};

} // namespace

std::optional<unsigned> lineBaud(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        return std::nullopt;
    }
    const speed_t code = ::cfgetospeed(&settings);
    for (const SpeedCode& speed : kSpeeds) {
        if (speed.code == code) {
            return speed.baud;
        }
    }
    // A speed outside the table gives 0, which replyAsSeenAt() treats as silence. That differs
    // from no value, for which the server assumes the instruments' own rate.
    return 0;
}

std::vector<std::uint8_t> replyAsSeenAt(std::span<const std::uint8_t> reply, unsigned ownBaud,
                                        unsigned lineBaud) {
    if (lineBaud == ownBaud) {
        return {reply.begin(), reply.end()};
    }
    const unsigned faster = std::max(ownBaud, lineBaud);
    const unsigned slower = std::min(ownBaud, lineBaud);
    if (slower == 0 || faster >= 2 * slower) {
        return {};
    }
    // Seven bytes sent at 57600 and read at 38400 become 7 * 38400 / 57600 = 4, rounded down, but
    // at least one byte is seen.
    const std::size_t count = std::max<std::size_t>(1, reply.size() * lineBaud / ownBaud);
    std::vector<std::uint8_t> seen = noiseBytes(count, ownBaud ^ lineBaud);
    // Mixed with the reply so that the bytes follow what was sent, as misread bits do.
    for (std::size_t i = 0; i < seen.size() && i < reply.size(); ++i) {
        seen[i] = static_cast<std::uint8_t>(seen[i] ^ reply[i]);
    }
    return seen;
}

std::vector<std::uint8_t> noiseBytes(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(count);
    // The added constant keeps seed 0 from yielding a zero state, which the shifts below could
    // never leave.
    std::uint32_t state = seed * 2654435761U + 0x9E3779B9U;
    for (std::uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

} // namespace kt::sim
