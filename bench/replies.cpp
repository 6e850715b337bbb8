/*
 * Builds ready-made Modbus replies for benchmarks: two generators choose the register values for
 * each reply in turn, and a shared helper turns each set into a complete frame with its CRC.
 */
#include "replies.h"

#include "modbus/crc16.h"

#include <span>

namespace kt::bench {

namespace {

using Registers = std::array<std::uint16_t, protocol::kRegisterCount>;

RegisterReply replyWith(const Registers& registers) {
    RegisterReply reply{0x01, 0x03, 0x14};
    // Registers go high byte first from byte 3, so 2000 (0x07D0) in register 0 becomes 07 at byte
    // 3 and D0 at byte 4.
    for (std::size_t i = 0; i < registers.size(); ++i) {
        reply[3 + 2 * i] = static_cast<std::uint8_t>(registers[i] >> 8);
        reply[4 + 2 * i] = static_cast<std::uint8_t>(registers[i] & 0xFF);
    }
    // The CRC covers the 3 header bytes and 20 data bytes, so it must come after the loop; unlike
    // the registers, it is sent low byte first.
    const std::uint16_t crc = crc16Value(std::span(reply).first(23));
    reply[23] = static_cast<std::uint8_t>(crc & 0xFF);
    reply[24] = static_cast<std::uint8_t>(crc >> 8);
    return reply;
}

} // namespace

std::vector<RegisterReply> varyingReplies(std::size_t count) {
    // An even count keeps the alternating baud-rate register different across the wrap.
    const std::size_t even = count + (count % 2);
    // A count of 3 yields 4 replies, so callers must wrap at the vector's size, not at the count
    // they asked for.
    std::vector<RegisterReply> replies;
    replies.reserve(even);
    for (std::size_t v = 0; v < even; ++v) {
        const auto step = static_cast<std::uint16_t>(v);
        const Registers registers{
            static_cast<std::uint16_t>(2000 + step), // temperature, 20.00 upwards
            static_cast<std::uint16_t>(5000 + step), // humidity
            static_cast<std::uint16_t>(300 + step),  // illuminance
            static_cast<std::uint16_t>(3000 + step), // moisture
            step,                                    // the four offsets
            static_cast<std::uint16_t>(1 + step),
            static_cast<std::uint16_t>(2 + step),
            static_cast<std::uint16_t>(3 + step),
            static_cast<std::uint16_t>(10000 + step), // moisture scaling factor
            static_cast<std::uint16_t>(v % 2 == 0 ? 9600 : 4800),
        };
        replies.push_back(replyWith(registers));
    }
    return replies;
}

std::vector<RegisterReply> driftingReplies(std::size_t count) {
    std::vector<RegisterReply> replies;
    replies.reserve(count);
    for (std::size_t v = 0; v < count; ++v) {
        // The cast is needed because narrowing inside braces does not compile; the temperature
        // wraps to 0 at v = 63036.
        replies.push_back(replyWith(
            {static_cast<std::uint16_t>(2500 + v), 5000, 350, 3000, 0, 0, 0, 0, 10000, 9600}));
    }
    return replies;
}

} // namespace kt::bench
