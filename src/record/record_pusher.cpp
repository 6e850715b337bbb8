/*
 * Copies new rows of the SQLite record to a PostgreSQL server, in turns driven by a single-shot
 * timer. Starting opens the file and prepares its queries; a turn then connects if needed, sends a
 * few batches and sets the timer for the next. Tables that grow are followed by a mark, the
 * highest key sent, and tables whose rows change by the version last sent of each key. Both are
 * read back from the server on connecting and move on only after its commit, so a broken turn is
 * simply repeated. A failure closes the connection and lengthens the pause before the next try.
 */
#include "record/record_pusher.h"

#include "record/server_connection.h"
#include "record/server_schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <functional>

namespace kt::record {

namespace {

void appendJsonText(QByteArray& out, const QString& text) {
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += '\\';
            out += char(u);
        } else if (u == 0) {
            // The server's text holds no NUL.
            out += "\\ufffd";
        } else if (u < 0x20) {
            out += "\\u00";
            out += QByteArray::number(u, 16).rightJustified(2, '0');
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

// The JSON form follows the type the driver gave the value, not the column's declared type; types
// not listed go out as text.
void appendJsonValue(QByteArray& out, const QVariant& value) {
    // Tested before the type, since a NULL can carry a type and would otherwise go out as 0 or an
    // empty text.
    if (value.isNull()) {
        out += "null";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::Double: {
        const double number = value.toDouble();
        // The server reads "Infinity" into a double precision column; JSON has no such number.
        if (std::isfinite(number)) {
            // 17 significant digits are enough for a double to be read back unchanged: 0.1 goes
            // out as 0.10000000000000001.
            out += QByteArray::number(number, 'g', 17);
        } else {
            out += number > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        }
        return;
    }
    case QMetaType::QByteArray:
        // PostgreSQL's hex form for bytea. The backslash is doubled for JSON: the bytes 01 AB are
        // written "\\x01ab", which the server reads as \x01ab.
        out += "\"\\\\x" + value.toByteArray().toHex() + '"';
        return;
    default:
        appendJsonText(out, value.toString());
    }
}

// The rows of `query` that `keep` keeps (all without it) as a JSON array of objects, each with
// the bench's UUID and name (`preamble`, ready-made) before the file's columns; the key of the
// last row in `lastKey`.
QByteArray jsonRows(QSqlQuery& query, const QByteArray& preamble, int keyColumn, qint64* lastKey,
                    int* keys, const std::function<bool(const QSqlQuery&)>& keep = {}) {
    QByteArray out = "[";
    const QSqlRecord record = query.record();
    // The quoted column names are made once here and reused for each row.
    std::vector<QByteArray> names;
    for (int column = 0; column < record.count(); ++column) {
        QByteArray name;
        appendJsonText(name, record.fieldName(column));
        names.push_back(name + ':');
    }
    qint64 previous = -1;
    while (query.next()) {
        if (keep && !keep(query)) {
            continue;
        }
        // `out` holds just the opening bracket until the first kept row, so this also puts no
        // comma in front when earlier rows were skipped.
        if (out.size() > 1) {
            out += ',';
        }
        // The preamble is an object already begun, without its closing brace, which is why each
        // column starts with a comma.
        out += preamble;
        for (int column = 0; column < record.count(); ++column) {
            out += ',';
            out += names[static_cast<std::size_t>(column)];
            appendJsonValue(out, query.value(column));
        }
        out += '}';
        *lastKey = query.value(keyColumn).toLongLong();
        // Counts distinct keys, not rows, and relies on rows of one key being next to each other:
        // keys 5, 5, 6 give 2.
        if (*lastKey != previous) {
            ++*keys;
            previous = *lastKey;
        }
    }
    out += ']';
    return out;
}

// One statement that adds `rows` (jsonRows') to the server's `table`, ignoring those it holds.
QByteArray insertion(const char* table, const QByteArray& rows) {
    // The rows as a dollar-quoted literal, under a tag they do not hold.
    QByteArray tag = "$kt$";
    // Rows that held the tag would end the literal early. The tries run $kt$, $kt0$, $kt1$ and so
    // on until one does not occur in the text.
    for (int n = 0; rows.contains(tag); ++n) {
        tag = "$kt" + QByteArray::number(n) + '$';
    }
    // json_populate_recordset matches fields to columns by name and returns them in the table's
    // own order, so SELECT * fits the INSERT. ON CONFLICT DO NOTHING lets a batch be sent twice,
    // for instance when the connection broke before the commit's answer came.
    return "INSERT INTO kt4400r." + QByteArray(table) +
           " SELECT * FROM json_populate_recordset(NULL::kt4400r." + QByteArray(table) + ", " +
           tag + rows + tag + "::json) ON CONFLICT DO NOTHING;";
}

bool exec(QSqlQuery& query, const QString& text, QString* error) {
    if (query.exec(text)) {
        return true;
    }
    *error = query.lastError().text();
    return false;
}

} // namespace

// Qt's connection names are shared by the whole program; the object's address keeps two pushers
// alive at once from using the same one.
RecordPusher::RecordPusher(Config config)
    : config_(std::move(config)),
      fileConnection_(QStringLiteral("kt-push-file-%1").arg(quintptr(this))),
      serverConnection_(QStringLiteral("kt-push-server-%1").arg(quintptr(this))) {
    // Single-shot: the next turn is set at the end of the one before, so turns do not pile up
    // behind a slow server.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecordPusher::turn);
}

// The queries and database handles have to go before removeDatabase, which expects that nothing
// uses the connection any more.
RecordPusher::~RecordPusher() {
    fileQueries_.clear();
    stateQueries_.clear();
    newestKeys_ = QSqlQuery();
    file_ = QSqlDatabase();
    server_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(fileConnection_);
    QSqlDatabase::removeDatabase(serverConnection_);
}

// Has to run in the thread in which the turns will run, as Qt ties a database connection to the
// thread that made it.
void RecordPusher::start() {
    file_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fileConnection_);
    file_.setDatabaseName(config_.filePath);
    // Read-only, as this side just reads the file; a lock held by its writer is waited for up to
    // 1000 ms.
    file_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
    server_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), serverConnection_);
    // No timer is set here, so a file that cannot be opened ends the pushing instead of being
    // tried again.
    if (!file_.open()) {
        tell(
            {SharedState::Kind::Failed, 0, QDateTime::currentDateTime(), file_.lastError().text()});
        return;
    }
    // One statement with one subquery per shared table, in the order of sharedTables(); pushBatch
    // picks the results by that index. An empty table gives 0.
    QStringList newest;
    for (const SharedTable& table : sharedTables()) {
        newest << QStringLiteral("(SELECT coalesce(max(%1), 0) FROM %2)")
                      .arg(QString::fromLatin1(table.key), QString::fromLatin1(table.name));
    }
    newestKeys_ = QSqlQuery(file_);
    newestKeys_.prepare(QStringLiteral("SELECT ") + newest.join(u','));
    for (const SharedTable& table : sharedTables()) {
        const QString name = QString::fromLatin1(table.name);
        // The LIMIT below counts distinct keys, so a batch can hold more rows than
        // kRowsPerStatement. pushBatch binds the table's mark to the placeholder.
        QSqlQuery query(file_);
        query.setForwardOnly(true);
        // Whole keys only: a calibration's readings go in one statement.
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (SELECT DISTINCT %2 FROM %1"
                                     " WHERE %2 > ? ORDER BY %2 LIMIT %3) ORDER BY %2")
                          .arg(name, QString::fromLatin1(table.key))
                          .arg(kRowsPerStatement));
        fileQueries_.emplace(name, std::move(query));
    }
    // These queries take no mark: they are run in full, and pushBatch filters the rows. It expects
    // the key in column 0 and the version in column 1.
    for (const UpdatedTable& table : updatedTables()) {
        QSqlQuery query(file_);
        query.setForwardOnly(true);
        query.prepare(QString::fromLatin1(table.query));
        stateQueries_.emplace(QString::fromLatin1(table.name), std::move(query));
    }
    turn();
}

// Cuts the wait between two turns short, so that new rows need not wait for the next poll.
void RecordPusher::pushSoon() {
    // A retry's pause stands; a turn under way sees the rows at its next look.
    if (connected_ && timer_.isActive()) {
        timer_.start(0);
    }
}

// Emits a state only if its kind, count or detail differs from the last one told; a new time alone
// is no change, so repeated failures of the same sort stay quiet.
void RecordPusher::tell(SharedState state) {
    if (told_ && state.kind == state_.kind && state.pending == state_.pending &&
        state.detail == state_.detail) {
        return;
    }
    if (state.kind == state_.kind && state_.since.isValid()) {
        state.since = state_.since; // away since the first failure, not the last retry
    }
    told_ = true;
    state_ = state;
    emit stateChanged(state_);
}

// Ends a failed turn: closes the connection, reports, and sets the timer for the next try. The
// pause starts at kFirstPauseMs and doubles up to kLongestPauseMs. The file stays open, so the
// waiting rows can still be counted.
void RecordPusher::lose(SharedState::Kind kind, const QString& detail) {
    if (connected_) {
        server_.close();
        connected_ = false;
    }
    pauseMs_ = pauseMs_ == 0 ? kFirstPauseMs : std::min(pauseMs_ * 2, kLongestPauseMs);
    tell({kind, pendingRows(), QDateTime::currentDateTime(), detail});
    timer_.start(pauseMs_);
}

// Opens the server, brings its schema up to date, registers the bench and reads back what the
// server holds of it. On false, `failure` has its kind and detail set; the caller adds the count
// and the time.
bool RecordPusher::connectServer(SharedState* failure) {
    QString error;
    if (const auto refused = openServer(server_, config_.uri, &error)) {
        failure->kind = *refused == ConnectFailure::Refused      ? SharedState::Kind::Refused
                        : *refused == ConnectFailure::NoDatabase ? SharedState::Kind::NoDatabase
                                                                 : SharedState::Kind::Unreachable;
        failure->detail = error;
        return false;
    }
    // Set before the remaining steps, so that lose() closes the connection if one of them fails.
    connected_ = true;
    const ServerSchema schema = migrateServer(server_, &error);
    if (schema != ServerSchema::Current) {
        failure->kind =
            schema == ServerSchema::Newer ? SharedState::Kind::Newer : SharedState::Kind::Failed;
        failure->detail = error;
        return false;
    }
    QSqlQuery query(server_);
    // A bench already registered keeps its row. The INSERT gives nothing back in that case, so the
    // code is asked for separately.
    query.prepare(QStringLiteral("INSERT INTO kt4400r.bench(uuid, name) VALUES(?::uuid, ?)"
                                 " ON CONFLICT DO NOTHING"));
    query.addBindValue(config_.bench.toString(QUuid::WithoutBraces));
    query.addBindValue(config_.benchName);
    if (!query.exec()) {
        failure->kind = SharedState::Kind::Failed;
        failure->detail = query.lastError().text();
        return false;
    }
    query.prepare(QStringLiteral("SELECT code FROM kt4400r.bench WHERE uuid = ?::uuid"));
    query.addBindValue(config_.bench.toString(QUuid::WithoutBraces));
    if (!query.exec() || !query.next()) {
        failure->kind = SharedState::Kind::Failed;
        failure->detail = query.lastError().text();
        return false;
    }
    emit registered(query.value(0).toInt());
    // What the server holds is the truth; the file's marks may lag behind it.
    for (const SharedTable& table : sharedTables()) {
        const QString name = QString::fromLatin1(table.name);
        // The highest key is enough as a mark because keys are sent in ascending order and all
        // rows of a key in one statement: whatever lies below it has been sent. The bench is part
        // of the condition as each one numbers its own rows.
        query.prepare(QStringLiteral("SELECT coalesce(max(%1), 0) FROM kt4400r.%2"
                                     " WHERE bench = ?::uuid")
                          .arg(QString::fromLatin1(table.key), name));
        query.addBindValue(config_.bench.toString(QUuid::WithoutBraces));
        if (!query.exec() || !query.next()) {
            failure->kind = SharedState::Kind::Failed;
            failure->detail = query.lastError().text();
            return false;
        }
        config_.marks[name] = query.value(0).toLongLong();
    }
    sentVersions_.clear();
    for (const UpdatedTable& table : updatedTables()) {
        // The server can hold several versions of one key; the highest is the one to compare with.
        query.prepare(QStringLiteral("SELECT %1, max(%2) FROM kt4400r.%3 WHERE bench = ?::uuid"
                                     " GROUP BY %1")
                          .arg(QString::fromLatin1(table.key), QString::fromLatin1(table.version),
                               QString::fromLatin1(table.name)));
        query.addBindValue(config_.bench.toString(QUuid::WithoutBraces));
        if (!query.exec()) {
            failure->kind = SharedState::Kind::Failed;
            failure->detail = query.lastError().text();
            return false;
        }
        std::map<qint64, qint64>& sent = sentVersions_[QString::fromLatin1(table.name)];
        while (query.next()) {
            sent[query.value(0).toLongLong()] = query.value(1).toLongLong();
        }
    }
    return true;
}

// Sends one batch from each table that has something new. `more` tells that a table filled its
// limit and should be looked at again at once. On false the marks and versions are unchanged, so
// the next try sends the same rows.
bool RecordPusher::pushBatch(bool* more, QString* error) {
    *more = false;
    QSqlQuery snapshot(file_);
    // One snapshot of the file for the turn; the file's writer goes on meanwhile.
    if (!exec(snapshot, QStringLiteral("BEGIN"), error)) {
        return false;
    }
    QByteArray preamble = "{\"bench\":";
    appendJsonText(preamble, config_.bench.toString(QUuid::WithoutBraces));
    preamble += ",\"bench_name\":";
    appendJsonText(preamble, config_.benchName);
    // A copy, moved forward while reading; it replaces config_.marks only once the server has
    // committed.
    SentMarks marks = config_.marks;
    // Every table's rows in one text, sent to the server in one round trip.
    QByteArray statements;
    // Only the tables that have rows after their marks are read.
    bool read = newestKeys_.exec() && newestKeys_.next();
    if (!read) {
        *error = newestKeys_.lastError().text();
    }
    for (std::size_t index = 0; read && index < sharedTables().size(); ++index) {
        const SharedTable& table = sharedTables()[index];
        const QString name = QString::fromLatin1(table.name);
        // The columns of newestKeys_ follow sharedTables(). A highest key of 40 with the mark at
        // 40 means nothing new, and the table's own query is spared.
        if (newestKeys_.value(int(index)).toLongLong() <= marks[name]) {
            continue;
        }
        QSqlQuery& file = fileQueries_.at(name);
        file.addBindValue(marks[name]);
        if (!file.exec()) {
            *error = file.lastError().text();
            read = false;
            break;
        }
        qint64 lastKey = marks[name];
        int keys = 0;
        const QByteArray rows = jsonRows(
            file, preamble, file.record().indexOf(QString::fromLatin1(table.key)), &lastKey, &keys);
        file.finish();
        if (keys == 0) {
            continue;
        }
        statements += insertion(table.name, rows);
        // The rows come in key order, so the last key is the highest. A batch that holds exactly
        // the limit asks for another look, which may find nothing.
        marks[name] = lastKey;
        *more = *more || keys == kRowsPerStatement;
    }
    // A SELECT left active would keep the file's snapshot open beyond the COMMIT.
    newestKeys_.finish();
    // The states that changed since the server last took them.
    std::map<QString, std::map<qint64, qint64>> versions;
    // Tables marked as throttled are read on the first batch and then at most once per
    // kThrottledStatesMs.
    const bool throttledDue =
        !sinceThrottledSent_.isValid() || sinceThrottledSent_.elapsed() >= kThrottledStatesMs;
    for (std::size_t index = 0; read && index < updatedTables().size(); ++index) {
        const UpdatedTable& table = updatedTables()[index];
        if (table.throttled && !throttledDue) {
            continue;
        }
        const QString name = QString::fromLatin1(table.name);
        QSqlQuery& file = stateQueries_.at(name);
        if (!file.exec()) {
            *error = file.lastError().text();
            read = false;
            break;
        }
        const std::map<qint64, qint64>& sent = sentVersions_[name];
        std::map<qint64, qint64>& changed = versions[name];
        qint64 lastKey = 0;
        int keys = 0;
        const QByteArray rows =
            jsonRows(file, preamble, 0, &lastKey, &keys, [&](const QSqlQuery& row) {
                const qint64 key = row.value(0).toLongLong();
                const qint64 version = row.value(1).toLongLong();
                const auto known = sent.find(key);
                // With version 3 sent, a row at 3 is skipped and one at 4 goes out; a key the
                // server does not have goes out at whatever version.
                if (known != sent.end() && known->second >= version) {
                    return false;
                }
                changed[key] = version;
                return true;
            });
        file.finish();
        if (keys > 0) {
            statements += insertion(table.name, rows);
        }
    }
    if (read && throttledDue) {
        sinceThrottledSent_.start();
    }
    // Nothing was written, so this just ends the snapshot. It runs after a failed read too, since
    // the next BEGIN would fail inside an open transaction.
    QString ignored;
    exec(snapshot, QStringLiteral("COMMIT"), &ignored);
    if (!read) {
        return false;
    }
    // Nothing new: the server is not contacted at all, and that counts as success.
    if (statements.isEmpty()) {
        return true;
    }
    QSqlQuery server(server_);
    // The tables' rows take effect together or not at all, so the marks can be moved as one.
    if (!exec(server, QString::fromUtf8("BEGIN;" + statements + "COMMIT;"), error)) {
        // After a failed statement PostgreSQL refuses further ones until the transaction is ended.
        exec(server, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    }
    // Sent only now, after the server's commit.
    config_.marks = std::move(marks);
    for (const auto& [name, changed] : versions) {
        for (const auto& [key, version] : changed) {
            sentVersions_[name][key] = version;
        }
    }
    // The file keeps them for the count of rows waiting while the server is away; a count a few
    // seconds behind costs less than a commit of the file's on every turn.
    if (!sinceMarksSent_.isValid() || sinceMarksSent_.elapsed() > kMarksKeptMs) {
        sinceMarksSent_.start();
        emit sent(config_.marks);
    }
    return true;
}

// Counts rows after the marks, not keys, and leaves out the tables followed by version. A table
// without a mark is counted from 0, and one whose count fails adds nothing.
qint64 RecordPusher::pendingRows() {
    qint64 pending = 0;
    QSqlQuery query(file_);
    for (const SharedTable& table : sharedTables()) {
        const QString name = QString::fromLatin1(table.name);
        query.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 > ?")
                          .arg(name, QString::fromLatin1(table.key)));
        query.addBindValue(config_.marks.count(name) ? config_.marks.at(name) : 0);
        if (query.exec() && query.next()) {
            pending += query.value(0).toLongLong();
        }
    }
    return pending;
}

// One round of work. Each way out sets the timer again, either here or in lose(), since otherwise
// the pushing would stop.
void RecordPusher::turn() {
    if (!connected_) {
        SharedState failure{SharedState::Kind::Unreachable, 0, {}, {}};
        if (!connectServer(&failure)) {
            // A newer schema is left alone; a later tool's upgrade is found at the longest
            // pause.
            if (failure.kind == SharedState::Kind::Newer) {
                pauseMs_ = kLongestPauseMs;
            }
            // For a newer schema the doubling in lose() changes nothing: twice the longest pause
            // is cut back to the longest.
            lose(failure.kind, failure.detail);
            return;
        }
    }
    // A few statements a turn, so that the thread ends soon when asked to.
    constexpr int kBatchesPerTurn = 4;
    bool more = false;
    for (int batch = 0; batch < kBatchesPerTurn; ++batch) {
        QString error;
        if (!pushBatch(&more, &error)) {
            lose(SharedState::Kind::Unreachable, error);
            return;
        }
        if (!more) {
            break;
        }
    }
    // After a success, the next failure starts again with the shortest pause.
    pauseMs_ = 0;
    // While catching up, the rows waiting are counted again every few seconds only.
    qint64 pending = 0;
    // Within 2000 ms of the last count the old number is told again, since counting goes through
    // the waiting rows of each shared table. Without `more` the count stays 0 and the state
    // becomes Synced.
    if (more && state_.kind == SharedState::Kind::Pending && sincePendingCounted_.isValid() &&
        sincePendingCounted_.elapsed() < 2000) {
        pending = state_.pending;
    } else if (more) {
        pending = pendingRows();
        sincePendingCounted_.start();
    }
    tell({pending > 0 ? SharedState::Kind::Pending : SharedState::Kind::Synced, pending, {}, {}});
    // Even with more to send, the next turn goes through the timer, so that other events of the
    // thread are handled between turns.
    timer_.start(more ? 0 : kPollMs);
}

} // namespace kt::record
