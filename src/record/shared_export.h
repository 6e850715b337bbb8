#pragma once

// The CSV exports that read the calibrations and writes of every bench from the shared
// record's server (and the calibrations from a bench's own file alike), in record_export's
// form: UTF-8 with a byte-order mark, one header line. Each returns an empty text, or what went
// wrong.

#include <QSqlDatabase>
#include <QString>

namespace kt::record {

// Which rows: since `since` (ms since 1970, 0 for all), of the bench named `bench` (empty for
// every bench).
struct ExportScope {
    qint64 since = 0;
    QString bench;
};

// One line per instrument and reading of each calibration: report_number, bench,
// device_info, instrument name, started, ended, operator, standard, standard_serial,
// standard_certificate, quantity, as_found reference, reading, error, verdict, as_left
// reference, reading, error, verdict, calibration verdict. `database` is the server's (QPSQL)
// or a bench's file (QSQLITE, whose bench is blank).
QString exportCalibrations(const QSqlDatabase& database, const QString& file,
                           const ExportScope& scope);

// One line per parameter write on the server: time, bench, operator, port, station,
// device_info, parameter, typed, sent, answered.
QString exportSharedWrites(const QSqlDatabase& server, const QString& file,
                           const ExportScope& scope);

} // namespace kt::record
