#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kt::record {

// The record's tables, brought to the newest layout one numbered step at a time. The number of
// the last step applied is the database's `PRAGMA user_version`; each step runs in its own
// transaction together with the new number, so a database is always at one version or the next.
int schemaVersion();

// Applies the steps the database lacks, up to version `upTo`. False, with `error` set, when a
// step failed (nothing of that step is kept) or the database is newer than this tool knows;
// `code`, when given, then holds SQLite's result code of the failure (0 for none).
bool migrate(QSqlDatabase& database, QString* error, int upTo = schemaVersion(),
             int* code = nullptr);

} // namespace kt::record
