// Arbitrary reply bytes through every decoder of the program and the framing helpers.
#include "fuzz_check.h"
#include "reply_expectations.h"

#include "core/number_rules.h"
#include "modbus/crc16.h"
#include "modbus/hex_text.h"
#include "modbus/instrument_protocol.h"
#include "modbus/request_frame.h"
#include "operations/register_table.h"
#include "operations/reply_decoders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

// The text is the row's exact decimal form, and numericValue reads back the same double that
// dividing the scaled integer gives (both are correctly rounded).
void checkRowText(const QString& text, int row, std::uint16_t raw) {
    const fuzz::RowValue value = fuzz::expectedRowValue(row, raw);
    FUZZ_CHECK(text == fuzz::decimalForm(value));
    const auto parsed = kt::rules::numericValue(text);
    FUZZ_CHECK(parsed.has_value());
    FUZZ_CHECK(*parsed == static_cast<double>(value.scaled) / kPowersOfTen[value.decimals]);
}

void checkRegisterReply(Bytes reply) {
    const std::vector<kt::DecodedRegister> decoded = kt::decodeRegisterReply(reply);
    FUZZ_CHECK(decoded.size() == fuzz::expectedRegisterCount(reply));
    for (std::size_t k = 0; k < decoded.size(); ++k) {
        FUZZ_CHECK(decoded[k].row == static_cast<int>(k));
        checkRowText(decoded[k].text, decoded[k].row, fuzz::registerAt(reply, k));
    }
    // Every row's rule on the first two bytes, whatever the reply announced.
    if (reply.size() >= 2) {
        const auto raw = static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
        for (int row = 0; row < kt::protocol::kRegisterCount; ++row) {
            checkRowText(kt::registerText(row, raw), row, raw);
        }
    }
}

void checkAddress(Bytes reply, std::size_t index) {
    const auto text = kt::addressText(reply, index);
    FUZZ_CHECK(text.has_value() == (index < reply.size()));
    if (text) {
        FUZZ_CHECK(*text == QString::number(reply[index]));
    }
}

void checkDeviceInfo(Bytes reply) {
    const auto text = kt::deviceInfoText(reply);
    FUZZ_CHECK(text.has_value() == (reply.size() >= kt::protocol::kDeviceInfoFirstByte +
                                                        kt::protocol::kDeviceInfoLength));
    if (text) {
        FUZZ_CHECK(text->size() == kt::protocol::kDeviceInfoLength);
        FUZZ_CHECK(*text == fuzz::expectedDeviceInfo(reply));
    }
}

void checkHexTexts(Bytes bytes) {
    const std::string received = kt::receiveText(bytes);
    const std::string sent = kt::requestText(bytes);
    FUZZ_CHECK(received.size() == 3 * bytes.size());
    FUZZ_CHECK(sent.size() == 3 * bytes.size());
    FUZZ_CHECK(QString::fromLatin1(received) == fuzz::expectedReceiveText(bytes));
    // The same digits, the space after each byte instead of before it.
    FUZZ_CHECK(sent.empty() || sent.substr(0, sent.size() - 1) == received.substr(1));
}

// A frame with its CRC appended, low-order byte first, checks to a CRC of zero.
void checkCrc(Bytes bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::uint16_t crc = kt::crc16Value(bytes);
    const kt::CrcBytes split = kt::Crc16(bytes, bytes.size() - 1);
    FUZZ_CHECK(split.hiByte == (crc & 0xFF) && split.loByte == crc >> 8);
    std::vector<std::uint8_t> framed(bytes.begin(), bytes.end());
    framed.push_back(split.hiByte);
    framed.push_back(split.loByte);
    FUZZ_CHECK(kt::crc16Value(framed) == 0);

    kt::FrameBody body{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), body.size()), body.begin());
    const kt::RequestFrame frame = kt::completeFrame(body);
    FUZZ_CHECK(std::equal(body.begin(), body.end(), frame.begin()));
    FUZZ_CHECK(kt::crc16Value(frame) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes reply(data, size);
    checkRegisterReply(reply);
    checkAddress(reply, 0);
    checkAddress(reply, 3);
    checkDeviceInfo(reply);
    checkHexTexts(reply);
    checkCrc(reply);
    return 0;
}
