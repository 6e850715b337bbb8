/*
 * Reads single fields of an instrument's reply as text, checking the length first so that a short
 * reply gives nullopt.
 */
#include "reply_decoders.h"

#include "modbus/instrument_protocol.h"

namespace kt {

std::optional<QString> addressText(std::span<const std::uint8_t> reply, std::size_t index) {
    if (index >= reply.size()) {
        return std::nullopt;
    }
    return QString::number(reply[index]);
}

std::optional<QString> deviceInfoText(std::span<const std::uint8_t> reply) {
    constexpr std::size_t first = protocol::kDeviceInfoFirstByte;
    constexpr std::size_t length = protocol::kDeviceInfoLength;
    // subspan requires the whole range to exist, so the length is tested before it is taken.
    if (reply.size() < first + length) {
        return std::nullopt;
    }
    QString text;
    text.reserve(length);
    for (std::uint8_t byte : reply.subspan(first, length)) {
        text += (byte >= 0x20 && byte <= 0x7E) ? QChar(byte) : QChar(kUnprintableByte);
    }
    return text;
}

} // namespace kt
