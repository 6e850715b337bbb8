#pragma once

// Report numbers. A bench alone counts them in its file: "KT-<year>-<six digits>". A bench that
// shares a record server counts them in its file too, behind the code the server gave it, once
// and for good, when it first reached the server: "KT-<year>-B<code>-<six digits>". Two benches
// never hold one code, and one bench never gives one number twice, so no two benches sharing a
// server give the same number, whether the server is there when they calibrate or not. A bench
// that calibrates before it ever reached its server puts its UUID in place of the code
// ("KT-<year>-U<32 hex digits>-..."): unique without asking anyone.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kt::record {

// What the numbers of `year` begin with in this file; none with `error` set when the file's
// bench could not be read.
std::optional<QString> reportPrefix(QSqlDatabase& database, int year, QString* error);

QString reportNumber(const QString& prefix, int sequence);

// The last sequence number given after `prefix` in the file, 0 when none was.
std::optional<int> lastSequence(QSqlDatabase& database, const QString& prefix, QString* error);

} // namespace kt::record
