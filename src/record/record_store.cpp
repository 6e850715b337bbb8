#include "record/record_store.h"

#include "record/record_schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace kt::record {

namespace {

// SQLite's primary result codes that the store tells apart.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kNotADatabase = 26;

bool isDamage(int code) {
    return code == kCorrupt || code == kNotADatabase;
}

bool isLock(int code) {
    return code == kBusy || code == kLocked;
}

// Every SQLite database file begins with these 16 bytes.
bool looksLikeDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return true; // let SQLite say what is wrong
    }
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// One use of a statement the store keeps prepared: its values bound, run, its result released
// at the end of the scope.
class Statement {
public:
    Statement(PreparedStatements& statements, QSqlDatabase& database, const QString& text,
              QString* error, int* code)
        : query_(statements.prepared(database, text)), error_(error), code_(code) {
        if (query_ == nullptr) {
            *error_ = QStringLiteral("cannot prepare: ") + text;
        }
    }
    ~Statement() {
        if (query_ != nullptr) {
            query_->finish();
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <typename... Values> bool run(const Values&... values) {
        if (query_ == nullptr) {
            return false;
        }
        int index = 0;
        (query_->bindValue(index++, QVariant::fromValue(values)), ...);
        if (!query_->exec()) {
            *error_ = query_->lastError().text();
            *code_ = sqliteCode(query_->lastError().nativeErrorCode());
            return false;
        }
        return true;
    }
    QSqlQuery& query() { return *query_; }
    qint64 lastId() const { return query_->lastInsertId().toLongLong(); }

private:
    QSqlQuery* query_;
    QString* error_;
    int* code_;
};

bool exec(QSqlDatabase& database, const QString& text, QString* error, int* code) {
    QSqlQuery query(database);
    if (query.exec(text)) {
        return true;
    }
    *error = query.lastError().text();
    *code = sqliteCode(query.lastError().nativeErrorCode());
    return false;
}

// An empty text, never SQL's NULL, for the columns that must hold one.
QString textOf(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant optionalSeq(const std::optional<std::uint64_t>& seq) {
    return seq ? QVariant::fromValue(static_cast<qint64>(*seq)) : QVariant();
}

} // namespace

QSqlQuery* PreparedStatements::prepared(QSqlDatabase& database, const QString& text) {
    auto& query = queries_[text];
    if (!query) {
        query = std::make_unique<QSqlQuery>(database);
        if (!query->prepare(text)) {
            queries_.erase(text);
            return nullptr;
        }
    }
    return query.get();
}

int sqliteCode(const QString& nativeErrorCode) {
    bool ok = false;
    const int code = nativeErrorCode.toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

RecordStore::RecordStore(QObject* parent)
    : QObject(parent),
      connectionName_(QStringLiteral("kt-record-%1").arg(reinterpret_cast<quintptr>(this))) {
    batch_.setInterval(kLatestCommitMs);
    batch_.setSingleShot(true);
    connect(&batch_, &QTimer::timeout, this, [this] { commitNow(); });
}

RecordStore::~RecordStore() {
    commitNow();
    closeDatabase();
}

void RecordStore::open(const QString& path) {
    path_ = QFileInfo(path).absoluteFilePath();
    disabled_ = false;
    openFile();
}

void RecordStore::disable(const QString& reason) {
    closeDatabase();
    disabled_ = true;
    say(Condition::Off, reason);
}

bool RecordStore::openFile() {
    const QFileInfo file(path_);
    if (!QDir().mkpath(file.absolutePath()) || !QFileInfo(file.absolutePath()).isDir()) {
        disabled_ = true;
        say(Condition::Unwritable,
            tr("无法在 %1 保存调试记录：文件夹不能建立，本次不记录").arg(path_));
        return false;
    }
    if (file.exists() && file.size() > 0 && !looksLikeDatabase(path_)) {
        moveAside();
        if (disabled_) {
            return false;
        }
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        database_.setDatabaseName(path_);
        // Never wait for another connection's lock: the commit is tried again later.
        database_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QString error;
        int code = 0;
        if (!database_.open()) {
            error = database_.lastError().text();
            code = sqliteCode(database_.lastError().nativeErrorCode());
        } else if (configure(&error, &code)) {
            checkpointer_ = std::make_unique<WalCheckpointer>(path_);
            commitsSinceCheckpoint_ = 0;
            say(Condition::None, movedAside_.isEmpty()
                                     ? tr("调试记录保存在 %1").arg(path_)
                                     : tr("调试记录文件已损坏，已改名为 %1；新记录保存在 %2")
                                           .arg(movedAside_, path_));
            movedAside_.clear();
            return true;
        }
        closeDatabase();
        if (isDamage(code) && attempt == 0) {
            moveAside();
            if (disabled_) {
                return false;
            }
            continue;
        }
        if (isLock(code)) {
            say(Condition::Locked,
                tr("调试记录文件 %1 被另一个程序锁定：记录暂存在内存中，解锁后写入").arg(path_));
            return false;
        }
        disabled_ = true;
        say(Condition::Unwritable,
            tr("无法在 %1 保存调试记录（%2），本次不记录").arg(path_, error));
        return false;
    }
    return false;
}

bool RecordStore::configure(QString* error, int* code) {
    // Reading the schema finds a damaged first page before anything is written.
    if (!exec(database_, QStringLiteral("SELECT count(*) FROM sqlite_master"), error, code)) {
        return false;
    }
    QSqlQuery mode(database_);
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !mode.next()) {
        *error = mode.lastError().text();
        *code = sqliteCode(mode.lastError().nativeErrorCode());
        return false;
    }
    if (mode.value(0).toString() != QLatin1String("wal")) {
        *error = QStringLiteral("journal mode %1").arg(mode.value(0).toString());
        return false;
    }
    mode.finish();
    // In WAL mode a commit then waits for no disk flush; a power cut may lose the last
    // commits, never the database.
    if (!exec(database_, QStringLiteral("PRAGMA synchronous=NORMAL"), error, code) ||
        !exec(database_, QStringLiteral("PRAGMA wal_autocheckpoint=0"), error, code)) {
        return false;
    }
    if (!migrate(database_, error)) {
        *code = sqliteCode(database_.lastError().nativeErrorCode());
        QSqlQuery probe(database_);
        if (!probe.exec(QStringLiteral("PRAGMA user_version"))) {
            *code = sqliteCode(probe.lastError().nativeErrorCode());
        }
        if (*code == 0) {
            *code = error->contains(QLatin1String("locked")) ? kBusy : 0;
        }
        return false;
    }
    return true;
}

void RecordStore::closeDatabase() {
    checkpointer_.reset();
    statements_.clear();
    if (database_.isValid()) {
        database_.close();
    }
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    // A new file holds none of the rows written so far: they are written again.
    sessionId_.reset();
    visitIds_.clear();
    instrumentIds_.clear();
    sessionDirty_ = true;
    for (auto& [visit, dirty] : visitDirty_) {
        dirty = true;
    }
}

void RecordStore::moveAside() {
    closeDatabase();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path_, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path_, stamp).arg(n);
    }
    if (!QFile::rename(path_, aside)) {
        disabled_ = true;
        say(Condition::Unwritable, tr("调试记录文件 %1 已损坏且不能改名，本次不记录").arg(path_));
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString companion = path_ + QLatin1String(suffix);
        if (QFileInfo::exists(companion)) {
            QFile::rename(companion, aside + QLatin1String(suffix));
        }
    }
    movedAside_ = aside;
}

void RecordStore::setSession(const SessionFacts& session) {
    session_ = session;
    sessionDirty_ = true;
}

void RecordStore::setVisit(int visit, const VisitFacts& facts) {
    visits_[visit] = facts;
    visitDirty_[visit] = true;
}

void RecordStore::add(ExchangeRow row) {
    if (disabled_) {
        return;
    }
    const bool urgent = row.urgent();
    exchanges_.push_back(std::move(row));
    if (urgent || (waiting_.isValid() && waiting_.elapsed() >= kBatchMs)) {
        commitNow();
    } else if (!waiting_.isValid()) {
        waiting_.start();
        batch_.start();
    }
}

void RecordStore::add(const ConfirmationRow& row) {
    if (disabled_) {
        return;
    }
    confirmations_.push_back(row);
    commitNow();
}

bool RecordStore::commitNow() {
    batch_.stop();
    if (disabled_) {
        exchanges_.clear();
        confirmations_.clear();
        return false;
    }
    if (exchanges_.empty() && confirmations_.empty() && !sessionId_) {
        return true;
    }
    if (!database_.isOpen() && !openFile()) {
        retryLater();
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        int code = 0;
        if (writeBatch(&error, &code)) {
            waiting_.invalidate();
            exchanges_.clear();
            confirmations_.clear();
            if (++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint && checkpointer_) {
                commitsSinceCheckpoint_ = 0;
                checkpointer_->request();
            }
            if (condition_ == Condition::Full || condition_ == Condition::Locked ||
                condition_ == Condition::Failed) {
                say(Condition::None, tr("调试记录恢复写入 %1").arg(path_));
            }
            return true;
        }
        QString ignored;
        int ignoredCode = 0;
        exec(database_, QStringLiteral("ROLLBACK"), &ignored, &ignoredCode);
        if (isDamage(code) && attempt == 0) {
            moveAside();
            if (disabled_ || !openFile()) {
                break;
            }
            continue;
        }
        handleFailure(code, error);
        break;
    }
    retryLater();
    return false;
}

void RecordStore::retryLater() {
    trim();
    if (!disabled_) {
        waiting_.start();
        batch_.start();
    }
}

void RecordStore::handleFailure(int code, const QString& error) {
    if (code == kFull) {
        say(Condition::Full,
            tr("磁盘已满，调试记录不能写入 %1：记录暂存在内存中，有空间后写入").arg(path_));
    } else if (isLock(code)) {
        say(Condition::Locked,
            tr("调试记录文件 %1 被另一个程序锁定：记录暂存在内存中，解锁后写入").arg(path_));
    } else {
        say(Condition::Failed,
            tr("调试记录不能写入 %1（%2）：记录暂存在内存中，稍后再试").arg(path_, error));
    }
}

std::optional<qint64> RecordStore::instrumentId(const VisitFacts& facts, QString* error,
                                                int* code) {
    if (const auto known = instrumentIds_.find(facts.identity); known != instrumentIds_.end()) {
        return known->second;
    }
    Statement find(statements_, database_,
                   QStringLiteral("SELECT id, joined_to FROM instrument WHERE identity=?"), error,
                   code);
    if (!find.run(facts.identity)) {
        return std::nullopt;
    }
    std::optional<qint64> id;
    if (find.query().next()) {
        id = find.query().value(0).toLongLong();
        QVariant joined = find.query().value(1);
        Statement follow(statements_, database_,
                         QStringLiteral("SELECT joined_to FROM instrument WHERE id=?"), error,
                         code);
        for (int hop = 0; !joined.isNull() && hop < 16; ++hop) {
            id = joined.toLongLong();
            if (!follow.run(*id)) {
                return std::nullopt;
            }
            joined = follow.query().next() ? follow.query().value(0) : QVariant();
        }
    } else {
        Statement insert(
            statements_, database_,
            QStringLiteral("INSERT INTO instrument(identity, device_info, com, station)"
                           " VALUES(?, ?, ?, ?)"),
            error, code);
        const QVariant info = facts.deviceInfo.isEmpty() ? QVariant() : QVariant(facts.deviceInfo);
        if (!insert.run(facts.identity, info, facts.com, facts.station)) {
            return std::nullopt;
        }
        id = insert.lastId();
    }
    return id;
}

bool RecordStore::writeBatch(QString* error, int* code) {
    if (!exec(database_, QStringLiteral("BEGIN IMMEDIATE"), error, code)) {
        return false;
    }
    // Ids found in this transaction count only once it is committed.
    const auto knownInstruments = instrumentIds_;
    auto newVisitIds = visitIds_;
    auto restore = [&] { instrumentIds_ = knownInstruments; };
    std::optional<qint64> sessionId = sessionId_;
    if (!sessionId && session_) {
        Statement insert(statements_, database_,
                         QStringLiteral("INSERT INTO session(started_at, utc_offset, operator,"
                                        " tool_version) VALUES(?, ?, ?, ?)"),
                         error, code);
        if (!insert.run(session_->startedAt, session_->utcOffset, textOf(session_->operatorName),
                        textOf(session_->toolVersion))) {
            return false;
        }
        sessionId = insert.lastId();
    } else if (sessionId && sessionDirty_ && session_) {
        Statement update(statements_, database_,
                         QStringLiteral("UPDATE session SET operator=? WHERE id=?"), error, code);
        if (!update.run(textOf(session_->operatorName), *sessionId)) {
            return false;
        }
    }
    if (!sessionId) {
        return exec(database_, QStringLiteral("COMMIT"), error, code);
    }

    Statement insertVisit(statements_, database_,
                          QStringLiteral("INSERT INTO visit(session_id, instrument_id, com,"
                                         " device, baud, station) VALUES(?, ?, ?, ?, ?, ?)"),
                          error, code);
    auto visitId = [&](int visit) -> std::optional<qint64> {
        if (const auto known = newVisitIds.find(visit); known != newVisitIds.end()) {
            return known->second;
        }
        const VisitFacts& facts = visits_[visit];
        const auto instrument = instrumentId(facts, error, code);
        if (!instrument) {
            return std::nullopt;
        }
        instrumentIds_[facts.identity] = *instrument;
        if (!insertVisit.run(*sessionId, *instrument, facts.com, textOf(facts.device), facts.baud,
                             facts.station)) {
            return std::nullopt;
        }
        newVisitIds[visit] = insertVisit.lastId();
        visitDirty_[visit] = true;
        return newVisitIds[visit];
    };

    Statement insertExchange(statements_, database_,
                             QStringLiteral("INSERT INTO exchange(visit_id, seq, at, purpose,"
                                            " outcome, exception, round_trip_us, request, reply)"
                                            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             error, code);
    Statement insertReading(statements_, database_,
                            QStringLiteral("INSERT INTO reading(exchange_id, raw) VALUES(?, ?)"),
                            error, code);
    Statement insertWrite(
        statements_, database_,
        QStringLiteral("INSERT INTO parameter_write(exchange_id, visit_id,"
                       " parameter, typed, sent, answered) VALUES(?, ?, ?, ?, ?, ?)"),
        error, code);
    Statement insertAddress(statements_, database_,
                            QStringLiteral("INSERT INTO address_change(exchange_id, visit_id,"
                                           " from_station, to_station, answered)"
                                           " VALUES(?, ?, ?, ?, ?)"),
                            error, code);
    Statement insertInfo(statements_, database_,
                         QStringLiteral("INSERT INTO device_info(exchange_id, visit_id, text)"
                                        " VALUES(?, ?, ?)"),
                         error, code);
    for (const ExchangeRow& row : exchanges_) {
        const auto visit = visitId(row.visit);
        if (!visit) {
            restore();
            return false;
        }
        const QVariant exception = row.exceptionCode ? QVariant(*row.exceptionCode) : QVariant();
        if (!insertExchange.run(*visit, static_cast<qint64>(row.seq), row.at, row.purpose,
                                row.outcome, exception, row.roundTripUs, row.request, row.reply)) {
            restore();
            return false;
        }
        const qint64 exchange = insertExchange.lastId();
        const bool detailed =
            (!row.readingRaw || insertReading.run(exchange, *row.readingRaw)) &&
            (!row.write || insertWrite.run(exchange, *visit, row.write->parameter, row.write->typed,
                                           row.write->sent, row.write->answered)) &&
            (!row.address || insertAddress.run(exchange, *visit, row.address->fromStation,
                                               row.address->toStation, row.address->answered)) &&
            (!row.deviceInfo || insertInfo.run(exchange, *visit, textOf(*row.deviceInfo)));
        if (!detailed) {
            restore();
            return false;
        }
    }

    Statement confirmWrite(statements_, database_,
                           QStringLiteral("UPDATE parameter_write SET confirmed=?, read_back=?,"
                                          " checked_by_seq=? WHERE exchange_id=(SELECT id FROM"
                                          " exchange WHERE visit_id=? AND seq=?)"),
                           error, code);
    Statement confirmAddress(statements_, database_,
                             QStringLiteral("UPDATE address_change SET confirmed=? WHERE"
                                            " exchange_id=(SELECT id FROM exchange WHERE"
                                            " visit_id=? AND seq=?)"),
                             error, code);
    for (const ConfirmationRow& row : confirmations_) {
        const auto visit = visitId(row.visit);
        const bool done =
            visit && (row.address ? confirmAddress.run(row.confirmed, *visit,
                                                       static_cast<qint64>(row.writeSeq))
                                  : confirmWrite.run(row.confirmed, row.readBack,
                                                     static_cast<qint64>(row.checkedBySeq), *visit,
                                                     static_cast<qint64>(row.writeSeq)));
        if (!done) {
            restore();
            return false;
        }
    }

    Statement updateVisit(statements_, database_,
                          QStringLiteral("UPDATE visit SET instrument_id=?, station=?,"
                                         " first_seen=?, last_seen=?, exchanges=?, writes=?,"
                                         " as_found_seq=?, as_left_seq=? WHERE id=?"),
                          error, code);
    for (const auto& [visit, dirty] : visitDirty_) {
        const auto id = newVisitIds.find(visit);
        if (!dirty || id == newVisitIds.end()) {
            continue;
        }
        const VisitFacts& facts = visits_[visit];
        const auto instrument = instrumentId(facts, error, code);
        if (!instrument) {
            restore();
            return false;
        }
        instrumentIds_[facts.identity] = *instrument;
        if (!updateVisit.run(*instrument, facts.station, facts.firstSeen, facts.lastSeen,
                             facts.exchanges, facts.writes, optionalSeq(facts.asFoundSeq),
                             optionalSeq(facts.asLeftSeq), id->second)) {
            restore();
            return false;
        }
    }
    if (!exec(database_, QStringLiteral("COMMIT"), error, code)) {
        restore();
        return false;
    }
    sessionId_ = sessionId;
    sessionDirty_ = false;
    visitIds_ = std::move(newVisitIds);
    for (auto& [visit, dirty] : visitDirty_) {
        dirty = false;
    }
    return true;
}

void RecordStore::trim() {
    std::size_t excess = exchanges_.size() > kMaxPending ? exchanges_.size() - kMaxPending : 0;
    for (auto row = exchanges_.begin(); excess > 0 && row != exchanges_.end();) {
        if (!row->urgent()) {
            row = exchanges_.erase(row);
            --excess;
        } else {
            ++row;
        }
    }
}

void RecordStore::say(Condition condition, const QString& text) {
    const bool news = condition != condition_ || condition == Condition::None;
    condition_ = condition;
    if (!news) {
        return;
    }
    status_ = text;
    std::fprintf(stderr, "kt4400r-tool: %s\n", text.toLocal8Bit().constData());
    emit said(text);
}

bool RecordStore::nameInstrument(qint64 instrument, const QString& name) {
    QString error;
    int code = 0;
    Statement update(statements_, database_,
                     QStringLiteral("UPDATE instrument SET name=? WHERE id=?"), &error, &code);
    return database_.isOpen() &&
           update.run(name.trimmed().isEmpty() ? QVariant() : QVariant(name.trimmed()), instrument);
}

bool RecordStore::joinInstruments(qint64 kept, qint64 joined) {
    if (!database_.isOpen() || kept == joined || !commitNow()) {
        return false;
    }
    QString error;
    int code = 0;
    if (!exec(database_, QStringLiteral("BEGIN IMMEDIATE"), &error, &code)) {
        return false;
    }
    Statement visits(statements_, database_,
                     QStringLiteral("UPDATE visit SET instrument_id=? WHERE instrument_id=?"),
                     &error, &code);
    Statement instruments(
        statements_, database_,
        QStringLiteral("UPDATE instrument SET joined_to=? WHERE id=? OR joined_to=?"), &error,
        &code);
    if (visits.run(kept, joined) && instruments.run(kept, joined, joined) &&
        exec(database_, QStringLiteral("COMMIT"), &error, &code)) {
        instrumentIds_.clear();
        return true;
    }
    exec(database_, QStringLiteral("ROLLBACK"), &error, &code);
    return false;
}

std::optional<int> RecordStore::prune(int days) {
    if (!database_.isOpen() || !commitNow()) {
        return std::nullopt;
    }
    const qint64 cutoff = QDateTime::currentMSecsSinceEpoch() - qint64(days) * 86'400'000;
    QString error;
    int code = 0;
    if (!exec(database_, QStringLiteral("BEGIN IMMEDIATE"), &error, &code)) {
        return std::nullopt;
    }
    const QString doomed = QStringLiteral(
        "SELECT v.id FROM visit v JOIN session s ON s.id = v.session_id WHERE s.id IN (%1)");
    const QString sessions =
        QStringLiteral(
            "SELECT s.id FROM session s WHERE s.started_at < %1 AND s.id IS NOT %2"
            " AND NOT EXISTS (SELECT 1 FROM visit v JOIN parameter_write w ON w.visit_id = v.id"
            " WHERE v.session_id = s.id) AND NOT EXISTS (SELECT 1 FROM visit v JOIN address_change "
            "a"
            " ON a.visit_id = v.id WHERE v.session_id = s.id)")
            .arg(cutoff)
            .arg(sessionId_ ? QString::number(*sessionId_) : QStringLiteral("NULL"));
    QSqlQuery count(database_);
    int pruned = 0;
    if (count.exec(QStringLiteral("SELECT count(*) FROM (%1)").arg(sessions)) && count.next()) {
        pruned = count.value(0).toInt();
    }
    count.finish();
    const QString visits = doomed.arg(sessions);
    const bool done =
        exec(database_, QStringLiteral("CREATE TEMP TABLE doomed_visit AS %1").arg(visits), &error,
             &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM reading WHERE exchange_id IN (SELECT id FROM exchange"
                            " WHERE visit_id IN (SELECT id FROM doomed_visit))"),
             &error, &code) &&
        exec(database_,
             QStringLiteral(
                 "DELETE FROM device_info WHERE visit_id IN (SELECT id FROM doomed_visit)"),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM exchange WHERE visit_id IN (SELECT id FROM doomed_visit)"),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM visit WHERE id IN (SELECT id FROM doomed_visit)"), &error,
             &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM session WHERE NOT EXISTS (SELECT 1 FROM visit v WHERE"
                            " v.session_id = session.id) AND id IS NOT %1")
                 .arg(sessionId_ ? QString::number(*sessionId_) : QStringLiteral("NULL")),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM instrument WHERE name IS NULL AND joined_to IS NULL AND"
                            " NOT EXISTS (SELECT 1 FROM visit v WHERE v.instrument_id ="
                            " instrument.id) AND NOT EXISTS (SELECT 1 FROM instrument j WHERE"
                            " j.joined_to = instrument.id)"),
             &error, &code) &&
        exec(database_, QStringLiteral("DROP TABLE doomed_visit"), &error, &code) &&
        exec(database_, QStringLiteral("COMMIT"), &error, &code);
    if (!done) {
        exec(database_, QStringLiteral("ROLLBACK"), &error, &code);
        return std::nullopt;
    }
    instrumentIds_.clear();
    return pruned;
}

} // namespace kt::record
