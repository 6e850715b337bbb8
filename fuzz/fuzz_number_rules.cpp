// Texts and doubles through the operator's number rules.
#include "fuzz_check.h"

#include "core/number_rules.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr std::int64_t kDecimalTextLimit = 1'000'000'000'000'000; // 10^15
constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

// A byte exactly when the integral value lies in 0 to 255.
void checkByte(std::optional<std::uint8_t> byte, double integral) {
    FUZZ_CHECK(byte.has_value() == (integral >= 0.0 && integral <= 255.0));
    FUZZ_CHECK(!byte || *byte == integral);
}

void checkRoundings(double value) {
    const double floored = kt::rules::floorOf(value);
    const double even = kt::rules::nearestEven(value);
    if (std::isnan(value)) {
        FUZZ_CHECK(std::isnan(floored));
    } else {
        FUZZ_CHECK(floored == std::floor(value));
        // nearbyint in the default rounding mode rounds half to even.
        FUZZ_CHECK(even == std::nearbyint(value));
    }
    checkByte(kt::rules::asByte(floored), floored);
    const auto converted = kt::rules::byteConversion(value);
    checkByte(converted, std::nearbyint(value));
    FUZZ_CHECK(converted == kt::rules::asByte(kt::rules::nearestEven(value)));
}

// The grammar that isNumeric documents, written as a pattern: blanks, sign, digits with a
// point, exponent, blanks.
bool matchesNumberGrammar(const QString& text) {
    static const QRegularExpression grammar(QRegularExpression::anchoredPattern(
        QStringLiteral(" *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *")));
    return grammar.match(text).hasMatch();
}

void checkText(const QString& text) {
    const bool numeric = kt::rules::isNumeric(text);
    FUZZ_CHECK(numeric == matchesNumberGrammar(text));
    const auto value = kt::rules::numericValue(text);
    FUZZ_CHECK(value.has_value() == numeric);
    const auto floored = kt::rules::floorOfText(text);
    FUZZ_CHECK(floored.has_value() == numeric);
    if (value) {
        FUZZ_CHECK(!std::isnan(*value));
        // Qt's own conversion, where it takes the text, rounds to the same double.
        bool ok = false;
        const double qtValue = QLocale::c().toDouble(text.trimmed(), &ok);
        FUZZ_CHECK(!ok || qtValue == *value);
        FUZZ_CHECK(*floored == std::floor(*value));
        checkRoundings(*value);
    }
}

// The text holds every digit of the scaled integer, `decimals` of them after the point.
void checkDecimalDigits(std::int64_t scaled, int decimals) {
    const QString text = kt::rules::decimalText(scaled, decimals);
    const bool negative = text.startsWith(u'-');
    FUZZ_CHECK(negative == (scaled < 0));
    const qsizetype point = text.indexOf(u'.');
    FUZZ_CHECK(decimals == 0 ? point < 0 : point == text.size() - 1 - decimals);
    QString digits = text.mid(negative ? 1 : 0);
    digits.remove(u'.');
    bool ok = false;
    const std::uint64_t magnitude = digits.toULongLong(&ok);
    FUZZ_CHECK(ok);
    FUZZ_CHECK(magnitude == (negative ? 0 - static_cast<std::uint64_t>(scaled)
                                      : static_cast<std::uint64_t>(scaled)));
    FUZZ_CHECK(digits.size() == 1 + decimals || digits[0] != u'0');
}

// Within ±10^15 the text reads back as the correctly rounded quotient.
void checkDecimalValue(std::int64_t scaled, int decimals) {
    const auto value = kt::rules::numericValue(kt::rules::decimalText(scaled, decimals));
    FUZZ_CHECK(value.has_value());
    FUZZ_CHECK(*value == static_cast<double>(scaled) / kPowersOfTen[decimals]);
}

} // namespace

// The whole input is the text; the numbers come from its last bytes, so that a plain text
// seed still reads as that text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    checkText(QString::fromUtf8(chars, static_cast<qsizetype>(size)));
    checkText(QString::fromLatin1(chars, static_cast<qsizetype>(size)));

    FuzzedDataProvider numbers(data, size);
    const auto scaled = numbers.ConsumeIntegral<std::int64_t>();
    const int decimals = numbers.ConsumeIntegralInRange(0, 4);
    checkDecimalDigits(scaled, decimals);
    checkDecimalValue(scaled % (kDecimalTextLimit + 1), decimals);
    // Any bit pattern: NaN, infinities and subnormals too.
    checkRoundings(std::bit_cast<double>(numbers.ConsumeIntegral<std::uint64_t>()));
    return 0;
}
