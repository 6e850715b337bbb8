#pragma once

#include "trend/column_reduction.h"
#include "trend/series_store.h"
#include "trend/trend_recorder.h"

#include <QByteArray>

#include <vector>

namespace kt::trend {

// The reads in `span` as CSV for a spreadsheet: UTF-8 with a byte-order mark, one line per read
// with its time in ISO 8601 with milliseconds and the local offset ("2026-01-01T08:00:00.050
// +08:00" without the blank), the value of each of `rows` with the row's decimals (empty where
// none), and "ok" or "failed". With more than one of `stations`, a station column after the
// time, and each station's reads after the one before. Only the reads held at full resolution.
QByteArray readingsCsv(const std::vector<const StationReadings*>& stations, TimeSpan span,
                       const std::vector<int>& rows);

} // namespace kt::trend
