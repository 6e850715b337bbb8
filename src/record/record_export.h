#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kt::record {

// The record as CSV files for spreadsheets: UTF-8 with a byte-order mark, one header line,
// fields quoted where they hold a comma, a quote or a line break. Each returns an empty text,
// or what went wrong.

// One row per parameter write since `since` (ms since 1970, 0 for all):
// time,operator,port,station,device_info,parameter,as_found,typed,sent,as_left,confirmed
QString exportWrites(const QSqlDatabase& database, const QString& file, qint64 since);

// One row per register reading since `since`: time, station, device_info, then one column per
// row label with its unit.
QString exportReadings(const QSqlDatabase& database, const QString& file, qint64 since);

} // namespace kt::record
