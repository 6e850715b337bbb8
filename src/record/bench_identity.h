#pragma once

// The bench that keeps a record file: a UUID made once and kept in the file, the code the
// shared record's server gave it, and whether a server was ever configured for the file.

#include <QSqlDatabase>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>

namespace kt::record {

struct BenchIdentity {
    QUuid uuid;
    // The server's number for the bench, once it was registered there.
    std::optional<int> code;
    bool shared = false;
};

// The file's bench, made when the file has none. None, with `error` set, when the file could
// not be read or written.
std::optional<BenchIdentity> benchIdentity(QSqlDatabase& database, QString* error);

// From now on the file's report numbers carry the bench's code.
bool markShared(QSqlDatabase& database, QString* error);
bool keepBenchCode(QSqlDatabase& database, int code, QString* error);

// The last key of each table the server is known to hold, as the file keeps it.
using SentMarks = std::map<QString, qint64>;
SentMarks sentMarks(const QSqlDatabase& database);
bool keepSentMarks(QSqlDatabase& database, const SentMarks& marks, QString* error);

// The bench's name when none is given: the machine's host name.
QString defaultBenchName();

} // namespace kt::record
