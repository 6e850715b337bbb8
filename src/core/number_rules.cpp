#include "number_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace kt::rules {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == u' ') {
        --end;
    }
    return text.sliced(begin, end - begin);
}

bool isNumberBody(QStringView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto skipSign = [&] {
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            ++i;
        }
    };
    // Steps over a run of digits and says how long it was.
    const auto digitRun = [&] {
        const qsizetype first = i;
        while (i < n && isDigit(s[i])) {
            ++i;
        }
        return i - first;
    };
    skipSign();
    qsizetype digits = digitRun();
    if (i < n && s[i] == u'.') {
        ++i;
        digits += digitRun();
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        skipSign();
        if (digitRun() == 0) {
            return false;
        }
    }
    return i == n;
}

// Whether an unsigned number body that std::from_chars finds out of range is too large rather
// than too small: the decimal exponent of its first significant digit is positive.
bool overflows(std::string_view body) {
    const std::size_t exponentAt = body.find_first_of("eE");
    const std::string_view mantissa = body.substr(0, exponentAt);
    // Far beyond any double either way, yet no sum below can overflow.
    constexpr long long kExponentLimit = 1'000'000'000'000;
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = body.substr(exponentAt + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '+' || digits.front() == '-') {
            digits.remove_prefix(1);
        }
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (read.ec == std::errc::result_out_of_range) {
            exponent = kExponentLimit;
        }
        exponent = std::min(exponent, kExponentLimit);
        if (negative) {
            exponent = -exponent;
        }
    }
    // Out of range means at least one significant digit.
    const auto first = static_cast<long long>(mantissa.find_first_of("123456789"));
    const std::size_t pointAt = mantissa.find('.');
    const auto point =
        static_cast<long long>(pointAt == std::string_view::npos ? mantissa.size() : pointAt);
    const long long leading = first < point ? point - first - 1 : point - first;
    return leading + exponent > 0;
}

// std::from_chars reads the number the same in every locale; a too large value is infinite
// and a too small one zero, as strtod reads them.
double parseNumber(const QByteArray& ascii) {
    std::string_view body(ascii.constData(), static_cast<std::size_t>(ascii.size()));
    const bool negative = body.front() == '-';
    // from_chars takes no plus sign.
    if (body.front() == '+' || body.front() == '-') {
        body.remove_prefix(1);
    }
    double value = 0.0;
    const auto read = std::from_chars(body.data(), body.data() + body.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        value = overflows(body) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

} // namespace

bool isNumeric(QStringView text) {
    return isNumberBody(trimBlanks(text));
}

std::optional<double> numericValue(QStringView text) {
    const QStringView body = trimBlanks(text);
    if (!isNumberBody(body)) {
        return std::nullopt;
    }
    return parseNumber(body.toLatin1());
}

double floorOf(double value) {
    return std::floor(value);
}

double nearestEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) {
        return lower + 1;
    }
    if (fraction < 0.5) {
        return lower;
    }
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
}

std::optional<std::uint8_t> asByte(double integral) {
    if (!(integral >= 0.0 && integral <= 255.0)) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(integral);
}

std::optional<std::uint8_t> byteConversion(double value) {
    return asByte(nearestEven(value));
}

std::optional<double> floorOfText(QStringView text) {
    const auto value = numericValue(text);
    if (!value) {
        return std::nullopt;
    }
    return floorOf(*value);
}

QString decimalText(std::int64_t scaled, int decimals) {
    // Built right to left in one buffer: every reply writes up to ten of these.
    const bool negative = scaled < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    char buffer[24 + kMaxDecimals];
    char* start = std::end(buffer);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    for (int place = 0; place <= decimals || magnitude != 0; ++place) {
        if (place == decimals && decimals > 0) {
            *--start = '.';
        }
        *--start = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (negative) {
        *--start = '-';
    }
    return QString::fromLatin1(start, std::end(buffer) - start);
}

} // namespace kt::rules
