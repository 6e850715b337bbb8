/*
 * Reads and writes the bench's identity and the marks of what was sent, in the bench and sent_mark
 * tables of a record file. benchIdentity creates the bench row on first use, and markShared and
 * keepBenchCode then update that row.
 */
#include "record/bench_identity.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QSysInfo>
#include <QVariant>

namespace kt::record {

namespace {

// The error text is written only on failure, through a pointer that must not be null.
bool run(QSqlQuery& query, QString* error) {
    if (query.exec()) {
        return true;
    }
    *error = query.lastError().text();
    return false;
}

bool update(QSqlDatabase& database, const QString& text, const QVariant& value, QString* error) {
    QSqlQuery query(database);
    query.prepare(text);
    query.addBindValue(value);
    return run(query, error);
}

} // namespace

std::optional<BenchIdentity> benchIdentity(QSqlDatabase& database, QString* error) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT uuid, code, shared FROM bench LIMIT 1"));
    if (!run(query, error)) {
        return std::nullopt;
    }
    if (query.next()) {
        BenchIdentity bench;
        bench.uuid = QUuid::fromString(query.value(0).toString());
        // A NULL code would read as 0 through toInt, so it is tested to keep "not registered"
        // apart from a real number.
        if (!query.value(1).isNull()) {
            bench.code = query.value(1).toInt();
        }
        bench.shared = query.value(2).toBool();
        return bench;
    }
    // Ends the SELECT before the same connection writes to the table.
    query.finish();
    // The INSERT names only the uuid, so the code and shared values returned here must agree with
    // the table's column defaults.
    BenchIdentity bench{QUuid::createUuid(), std::nullopt, false};
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral("INSERT INTO bench(uuid) VALUES(?)"));
    insert.addBindValue(bench.uuid.toString(QUuid::WithoutBraces));
    if (!run(insert, error)) {
        return std::nullopt;
    }
    return bench;
}

// Needs the row that benchIdentity makes: on an empty table the UPDATE changes nothing and still
// returns true. The same holds for keepBenchCode.
bool markShared(QSqlDatabase& database, QString* error) {
    return update(database, QStringLiteral("UPDATE bench SET shared = ?"), qint64{1}, error);
}

bool keepBenchCode(QSqlDatabase& database, int code, QString* error) {
    return update(database, QStringLiteral("UPDATE bench SET code = ?"), qint64{code}, error);
}

// A failed query gives an empty map, the same as a file without marks.
SentMarks sentMarks(const QSqlDatabase& database) {
    SentMarks marks;
    QSqlQuery query(database);
    if (query.exec(QStringLiteral("SELECT table_name, last_key FROM sent_mark"))) {
        while (query.next()) {
            marks[query.value(0).toString()] = query.value(1).toLongLong();
        }
    }
    return marks;
}

bool keepSentMarks(QSqlDatabase& database, const SentMarks& marks, QString* error) {
    // VALUES without a row would be a syntax error.
    if (marks.empty()) {
        return true;
    }
    // One statement, so one commit, for all of them.
    QStringList rows;
    for (std::size_t row = 0; row < marks.size(); ++row) {
        rows << QStringLiteral("(?, ?)");
    }
    QSqlQuery query(database);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO sent_mark(table_name, last_key) VALUES ") +
                  rows.join(u','));
    // Two marks give "(?, ?),(?, ?)", filled by position, so each table name must be bound just
    // before its key.
    for (const auto& [table, key] : marks) {
        query.addBindValue(table);
        query.addBindValue(key);
    }
    return run(query, error);
}

QString defaultBenchName() {
    return QSysInfo::machineHostName();
}

} // namespace kt::record
