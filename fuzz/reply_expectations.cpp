/*
 * Works out, apart from the decoders, what a reply should produce, for the harnesses to compare
 * with the program's output. registerAt takes a register from the reply, expectedRowValue turns it
 * into a scaled integer and decimalForm prints that. Integer arithmetic throughout keeps rounding
 * out of the expected texts.
 */
#include "reply_expectations.h"

#include "modbus/instrument_protocol.h"

#include <algorithm>

namespace fuzz {

std::size_t expectedRegisterCount(std::span<const std::uint8_t> reply) {
    if (reply.size() < 3) {
        return 0;
    }
    // The smallest limit wins: nine bytes announcing 8 data bytes hold (9 - 3) / 2 = 3 whole
    // registers, not 4.
    return std::min<std::size_t>(
        {kt::protocol::kRegisterCount, (reply.size() - 3) / 2, reply[2] / 2U});
}

// `k` must be below expectedRegisterCount(reply), which keeps both bytes inside the reply.
std::uint16_t registerAt(std::span<const std::uint8_t> reply, std::size_t k) {
    return static_cast<std::uint16_t>(reply[3 + 2 * k] << 8 | reply[4 + 2 * k]);
}

RowValue expectedRowValue(int row, std::uint16_t raw) {
    // Rows 0 and 1 are signed above 20000, rows 3 to 7 above 32768; 2, 8 and 9 never.
    const int threshold = row <= 1 ? 20000 : (row >= 3 && row <= 7) ? 32768 : 0;
    const int decimals = row == 8 ? 4 : (row == 2 || row == 6 || row == 9) ? 0 : 2;
    std::int64_t value = raw == 0xFFFF ? 0 : raw;
    if (threshold != 0 && value > threshold) {
        // 65534 becomes -1; 65535 has already become 0 above.
        value -= 65535;
    }
    return {value, decimals};
}

QString decimalForm(RowValue value) {
    const bool negative = value.scaled < 0;
    const std::int64_t magnitude = negative ? -value.scaled : value.scaled;
    std::int64_t divisor = 1;
    for (int i = 0; i < value.decimals; ++i) {
        divisor *= 10;
    }
    // The sign is written apart because the whole part may be 0: -5 with two decimals splits into
    // 0 and 5, padded to -0.05.
    QString expected = negative ? QStringLiteral("-") : QString();
    expected += QString::number(magnitude / divisor);
    if (value.decimals > 0) {
        expected +=
            u'.' + QString::number(magnitude % divisor).rightJustified(value.decimals, u'0');
    }
    return expected;
}

QString expectedReceiveText(std::span<const std::uint8_t> bytes) {
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString text;
    text.reserve(static_cast<qsizetype>(3 * bytes.size()));
    for (std::uint8_t byte : bytes) {
        text += u' ';
        text += QChar(digits[byte >> 4]);
        text += QChar(digits[byte & 0x0F]);
    }
    return text;
}

// The reply must reach the end of the information field, as subspan requires.
QString expectedDeviceInfo(std::span<const std::uint8_t> reply) {
    QString text;
    for (std::uint8_t byte :
         reply.subspan(kt::protocol::kDeviceInfoFirstByte, kt::protocol::kDeviceInfoLength)) {
        text += (byte >= 0x20 && byte < 0x7F) ? QChar(byte) : QChar(u'?');
    }
    return text;
}

} // namespace fuzz
