#include "reply_payload.h"

#include "exchange/purposes.h"
#include "operations/register_table.h"
#include "operations/reply_decoders.h"

#include <limits>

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

std::vector<RegisterReading> registerReadings(int firstRegister,
                                              std::span<const DecodedRegister> decoded) {
    std::vector<RegisterReading> readings;
    readings.reserve(decoded.size());
    for (const DecodedRegister& reg : decoded) {
        const int own = firstRegister + reg.row;
        const double value = own < protocol::kRegisterCount
                                 ? registerValue(own, reg.raw)
                                 : std::numeric_limits<double>::quiet_NaN();
        readings.push_back({reg.row, reg.raw, value, reg.text});
    }
    return readings;
}

Payload payloadOf(const Request& request, std::span<const std::uint8_t> reply) {
    switch (purposeFacts(request.purpose).reply) {
    case ReplyShape::Registers:
        return registerReadings(request.firstField(), decodeRegisterReply(reply));
    case ReplyShape::RegistersAtRow:
        // Already at their own rows: the calibration's read-back of one register.
        return registerReadings(0, decodeRegisterReply(reply, request.firstField()));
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
