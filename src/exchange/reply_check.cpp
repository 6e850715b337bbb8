/*
 * Judges received bytes against the request they answer. expectedReply derives the station,
 * function and length from the request, and checkReply sorts the bytes into an Outcome. Neither
 * keeps any state, so the same exchange can be checked again as more bytes come in.
 */
#include "reply_check.h"

#include "exchange/purposes.h"
#include "modbus/crc16.h"
#include "modbus/instrument_protocol.h"

namespace kt::exchange {

namespace {

constexpr std::size_t kCrcLength = 2;
// Station, function with the flag set, exception code and two CRC bytes.
constexpr std::size_t kExceptionReplyLength = 5;
constexpr std::uint8_t kExceptionFlag = 0x80;
// A written register's reply repeats the request.
constexpr std::size_t kWriteEchoLength = 8;
// The address change's reply: the former address, the function, the register's high byte and
// the new address.
constexpr std::size_t kAddressChangeReplyLength = 6;

// The CRC travels low byte first: a value of 0x1234 must arrive as 0x34, 0x12. Two bytes or fewer
// leave nothing for a CRC to cover and fail.
bool crcChecks(std::span<const std::uint8_t> frame) {
    if (frame.size() <= kCrcLength) {
        return false;
    }
    const std::size_t body = frame.size() - kCrcLength;
    const std::uint16_t crc = crc16Value(frame.first(body));
    return frame[body] == (crc & 0xFF) && frame[body + 1] == (crc >> 8);
}

} // namespace

ExpectedReply expectedReply(const Request& request) {
    ExpectedReply expected{request.station(), request.function(), 0};
    switch (purposeFacts(request.purpose).reply) {
    case ReplyShape::Registers:
    case ReplyShape::RegistersAtRow:
        expected.length =
            static_cast<std::size_t>(protocol::registerReplyLength(request.secondField()));
        break;
    case ReplyShape::AnyStationOne:
        // Any instrument may answer this read, so no station is compared and WrongStation cannot
        // result.
        expected.station.reset();
        expected.length = static_cast<std::size_t>(protocol::registerReplyLength(1));
        break;
    case ReplyShape::WriteEcho:
        expected.length = kWriteEchoLength;
        break;
    case ReplyShape::AddressChanged:
        expected.length = kAddressChangeReplyLength;
        break;
    case ReplyShape::DeviceInfo:
        expected.length = static_cast<std::size_t>(protocol::kDeviceInfoReplyLength);
        break;
    }
    return expected;
}

ReplyCheck checkReply(const ExpectedReply& expected, std::span<const std::uint8_t> received) {
    if (received.empty()) {
        return {Outcome::NoReply, std::nullopt};
    }
    const bool fromStation = !expected.station || received[0] == *expected.station;
    // Tried first and on the first five bytes alone, so an exception reply is recognised with
    // further bytes behind it and is not taken for a short reply. A request with function 0x03 is
    // refused with 0x83.
    if (received.size() >= kExceptionReplyLength &&
        received[1] == (expected.function | kExceptionFlag) &&
        crcChecks(received.first(kExceptionReplyLength))) {
        if (!fromStation) {
            return {Outcome::WrongStation, std::nullopt};
        }
        return {Outcome::Exception, received[2]};
    }
    // Station and function are judged only once the CRC checks, as damaged bytes could show any
    // value there. The length is not compared here.
    if (crcChecks(received)) {
        if (!fromStation) {
            return {Outcome::WrongStation, std::nullopt};
        }
        if (received[1] != expected.function) {
            return {Outcome::WrongFunction, std::nullopt};
        }
        return {Outcome::Ok, std::nullopt};
    }
    // Reached only when the CRC fails. With 23 bytes expected, 10 are Short and may still be
    // completed; 23 or more are a CrcError.
    if (received.size() < expected.length) {
        return {Outcome::Short, std::nullopt};
    }
    return {Outcome::CrcError, std::nullopt};
}

} // namespace kt::exchange
