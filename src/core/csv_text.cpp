/*
 * Builds CSV lines and ISO 8601 times as text. A row quotes each field before joining, so callers
 * pass raw text. A time is formatted with an offset the caller supplies, and LocalOffsets keeps
 * its last offset between calls.
 */
#include "csv_text.h"

#include <QDateTime>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kt {

QString csvField(const QString& text) {
    const bool quoted =
        text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quoted) {
        return text;
    }
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString csvRow(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields) {
        quoted << csvField(field);
    }
    return quoted.join(u',') + QStringLiteral("\r\n");
}

QString isoTime(std::int64_t msSinceEpoch, int utcOffsetSeconds) {
    using namespace std::chrono;
    // The calendar types below know no time zone, so the instant itself is shifted: with 28800
    // seconds, 20:00 UTC prints as 04:00 on the next day.
    const sys_time<milliseconds> local{
        milliseconds(msSinceEpoch + std::int64_t{utcOffsetSeconds} * 1000)};
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{local - day};
    // The sign is printed separately, so -12600 seconds gives 210 minutes and prints as -03:30.
    const int offsetMinutes = std::abs(utcOffsetSeconds) / 60;
    char text[40];
    const int length = std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d", int(date.year()),
        unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
        int(time.minutes().count()), int(time.seconds().count()), int(time.subseconds().count()),
        utcOffsetSeconds < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return QString::fromLatin1(text, length);
}

int localUtcOffset(std::int64_t msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).offsetFromUtc();
}

int LocalOffsets::at(std::int64_t msSinceEpoch) {
    const std::int64_t quarter = msSinceEpoch / kQuarterHourMs;
    if (!quarter_ || *quarter_ != quarter) {
        quarter_ = quarter;
        // Asked for the start of the quarter: 1000000 ms lies in quarter 1, so the zone is asked
        // about 900000.
        offset_ = localUtcOffset(quarter * kQuarterHourMs);
    }
    return offset_;
}

} // namespace kt
