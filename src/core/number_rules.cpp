#include "number_rules.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <locale.h>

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

// strtod in the "C" locale: the application's locale may use a comma as decimal separator.
double parseCLocale(const QByteArray& ascii) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(ascii.constData(), nullptr, cLocale);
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
    return parseCLocale(body.toLatin1());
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
