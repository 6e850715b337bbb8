#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The CSV files the tool writes (the traffic log, the record's exports, the trend's readings,
// the finder's results): UTF-8 after RFC 4180, with ISO 8601 times.
namespace kt {

// A field as RFC 4180 writes it: in double quotes, with its quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
QString csvField(const QString& text);
// The fields as one line, each as csvField writes it, with its CRLF line break.
QString csvRow(const QStringList& fields);

// ISO 8601 with milliseconds and the offset, also where it is 0:
// "2026-12-31T17:55:01.123+08:00".
QString isoTime(std::int64_t msSinceEpoch, int utcOffsetSeconds);
// The local time's offset from UTC at that moment, in seconds.
int localUtcOffset(std::int64_t msSinceEpoch);

// The same for a run of times close together, asking the time zone once per quarter hour:
// offsets change only on quarter hours.
class LocalOffsets {
public:
    int at(std::int64_t msSinceEpoch);

private:
    static constexpr std::int64_t kQuarterHourMs = 15 * 60 * 1000;
    std::optional<std::int64_t> quarter_;
    int offset_ = 0;
};

} // namespace kt
