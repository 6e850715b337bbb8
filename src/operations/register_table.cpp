/*
 * Holds the fixed table of register rows and turns raw 16-bit register values into numbers and
 * texts by it. A reply is split into registers by decodeRegisterReply, which gets each text from
 * registerText; that and registerValue both start from registerNumber, so the sign rule is applied
 * in one place. The label and note functions look up the same rows, either through Qt's
 * translation or as the source words.
 */
#include "register_table.h"

#include "core/number_rules.h"

#include <QCoreApplication>

#include <cmath>

namespace kt {

namespace {

// A row's position is its number, which registers, window boxes and parameter encoding all share,
// so the order must not change.
constexpr RegisterRow kRows[protocol::kRegisterCount] = {
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "温度值"), "℃", true, 20000, 2, std::nullopt, nullptr,
     std::nullopt},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "湿度值"), "%Rh", true, 20000, 2, std::nullopt, nullptr,
     std::nullopt},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "光照度"), "Lux", true, 0, 0, std::nullopt, nullptr,
     std::nullopt},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "水  分"), "%", true, 32768, 2, std::nullopt, nullptr,
     std::nullopt},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "温度误差校准"), "℃", false, 32768, 2,
     WriteEncoding::Hundredths, QT_TRANSLATE_NOOP("kt::RegisterTable", "值范围为：-10.00到10.00"),
     ValueRange{-10.0, 10.0}},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "湿度误差校准"), "%Rh", false, 32768, 2,
     WriteEncoding::Hundredths, QT_TRANSLATE_NOOP("kt::RegisterTable", "值范围为：-10.00到10.00"),
     ValueRange{-10.0, 10.0}},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "光照误差校准"), "Lux", false, 32768, 0,
     WriteEncoding::Whole, QT_TRANSLATE_NOOP("kt::RegisterTable", "值范围为：-1000到1000"),
     ValueRange{-1000.0, 1000.0}},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "水分误差校准"), "%", false, 32768, 2,
     WriteEncoding::Hundredths, QT_TRANSLATE_NOOP("kt::RegisterTable", "值范围为：-10.00到10.00"),
     ValueRange{-10.0, 10.0}},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "水分缩放系数"), "", false, 0, 4,
     WriteEncoding::TenThousandthsCapped,
     QT_TRANSLATE_NOOP("kt::RegisterTable", "值范围为：-1.0到6.0"), ValueRange{-1.0, 6.0}},
    {QT_TRANSLATE_NOOP("kt::RegisterTable", "波特率"), "", false, 0, 0, std::nullopt,
     QT_TRANSLATE_NOOP("kt::RegisterTable", "值:2400,4800,9600,19200"), std::nullopt},
};

} // namespace

// The row is not checked here or in the lookups below; callers must pass 0 to 9.
const RegisterRow& registerRow(int row) {
    return kRows[row];
}

QString registerLabel(int row) {
    return QCoreApplication::translate(kRegisterTableContext, kRows[row].label);
}

QString registerFileLabel(int row) {
    return QString::fromUtf8(kRows[row].label);
}

QString registerFileColumn(int row) {
    const QString unit = registerUnit(row);
    return unit.isEmpty() ? registerFileLabel(row)
                          : QStringLiteral("%1 (%2)").arg(registerFileLabel(row), unit);
}

QString registerUnit(int row) {
    return QString::fromUtf8(kRows[row].unit);
}

QString registerNote(int row) {
    const char* note = kRows[row].note;
    return note == nullptr ? QString() : QCoreApplication::translate(kRegisterTableContext, note);
}

std::int64_t registerNumber(int row, std::uint16_t raw) {
    const RegisterRow& rule = kRows[row];
    // The instrument reports "no value" as 65535; it reads as zero before any sign rule.
    std::int64_t value = raw == 0xFFFF ? 0 : raw;
    // A raw temperature of 65285 lies above 20000, becomes -250 and reads as -2.50 with two
    // decimals.
    if (rule.signThreshold != 0 && value > rule.signThreshold) {
        value -= 65535;
    }
    return value;
}

double registerValue(int row, std::uint16_t raw) {
    return static_cast<double>(registerNumber(row, raw)) / std::pow(10.0, kRows[row].decimals);
}

QString registerText(int row, std::uint16_t raw) {
    return rules::decimalText(registerNumber(row, raw), kRows[row].decimals);
}

std::vector<DecodedRegister> decodeRegisterReply(std::span<const std::uint8_t> reply,
                                                 int firstRow) {
    std::vector<DecodedRegister> decoded;
    // Without three bytes there is no byte count to read.
    if (reply.size() < 3) {
        return decoded;
    }
    const std::size_t byteCount = reply[2];
    int row = firstRow;
    // The data occupies bytes 3 to byteCount + 2, so the last pair may start at byteCount + 1.
    // With a count of 4 the pairs start at 3 and 5; an odd trailing byte is dropped.
    for (std::size_t i = 3;
         i <= byteCount + 1 && i + 1 < reply.size() && row < protocol::kRegisterCount;
         i += 2, ++row) {
        // The high byte comes first: 1 and 4 give 260.
        const auto raw = static_cast<std::uint16_t>(reply[i] * 256 + reply[i + 1]);
        decoded.push_back({row, raw, registerText(row, raw)});
    }
    return decoded;
}

} // namespace kt
