#pragma once

#include "analysis/traffic_store.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt::traffic {

// The traffic log's file: UTF-8 CSV after RFC 4180, one line per ended exchange.

// The header line, with its line break.
QString csvHeader();

// One exchange as a line of the file, with its line break. `utcOffsetSeconds` is the local
// time's offset at the moment of sending.
QString csvLine(const Entry& entry, int utcOffsetSeconds);

// A field as RFC 4180 writes it: in double quotes, with its quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
QString csvField(const QString& text);

// ISO 8601 with milliseconds and the offset: "2026-12-31T17:55:01.123+08:00".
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

// Bytes as upper-case hex separated by blanks ("01 03 00 00 00 0A C5 CD"); empty for none.
QString hexBytes(const QByteArray& bytes);
QString hexBytes(const RequestFrame& frame);

// What the outcome and the columns do not say, in the window's language: the exception's code
// and name, the parameter and value written, the address asked for, why nothing came.
QString detail(const Entry& entry);

} // namespace kt::traffic
