#include "reply_payload.h"

#include "exchange/purposes.h"
#include "operations/register_table.h"
#include "operations/reply_decoders.h"

namespace kt::exchange {

namespace {

// Where an address stands in each reply that carries one: an address change's reply carries
// the new address in its fourth byte, the others answer from their own address.
constexpr std::size_t kNewAddressByte = 3;

Payload addressAt(std::span<const std::uint8_t> reply, std::size_t at) {
    if (reply.size() <= at) {
        return {};
    }
    return AddressPayload{reply[at]};
}

} // namespace

Payload payloadOf(const Request& request, std::span<const std::uint8_t> reply) {
    switch (const ReplyShape shape = purposeFacts(request.purpose).reply) {
    case ReplyShape::Registers:
    case ReplyShape::RegistersAtRow: {
        std::vector<RegisterReading> readings;
        const int firstRow = shape == ReplyShape::RegistersAtRow ? request.firstField() : 0;
        for (const DecodedRegister& reg : decodeRegisterReply(reply, firstRow)) {
            readings.push_back({reg.row, reg.raw, registerValue(reg.row, reg.raw), reg.text});
        }
        return readings;
    }
    case ReplyShape::AnyStationOne:
    case ReplyShape::WriteEcho:
        return addressAt(reply, 0);
    case ReplyShape::AddressChanged:
        return addressAt(reply, kNewAddressByte);
    case ReplyShape::DeviceInfo:
        if (const auto text = deviceInfoText(reply)) {
            return DeviceInfoPayload{*text};
        }
        return {};
    }
    return {};
}

} // namespace kt::exchange
