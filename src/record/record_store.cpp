// The record's file and its conditions: opening it (made, configured, brought to the newest
// schema), moving a damaged one aside, the log's copy into it, and what is said about each.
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

// Every SQLite database file begins with these 16 bytes.
bool looksLikeDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return true; // let SQLite say what is wrong
    }
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

} // namespace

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

std::optional<QString> RecordStore::trouble() const {
    switch (condition_) {
    case Condition::Unwritable:
    case Condition::Full:
    case Condition::Failed:
        return status_;
    // Another tool holds the file for a moment: it is written once free, as the tab says.
    case Condition::Locked:
    case Condition::None:
        return damageMet_ ? std::optional<QString>(status_) : std::nullopt;
    case Condition::Off:
        break;
    }
    return std::nullopt;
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
            startCheckpointer();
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
        // Both pass by themselves: the file is opened again at the next batch.
        if (isLock(code) || code == kFull) {
            handleFailure(code, error);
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
    return migrate(database_, error, schemaVersion(), code);
}

void RecordStore::startCheckpointer() {
    // The outcome comes on the checkpointer's thread; it is told in the event loop, and not at
    // all once this store is gone.
    checkpointer_ = std::make_unique<WalCheckpointer>(path_, [this](const QString& error) {
        QMetaObject::invokeMethod(
            this, [this, error] { checkpointFailed(error); }, Qt::QueuedConnection);
    });
    commitsSinceCheckpoint_ = 0;
}

void RecordStore::checkpointFailed(const QString& error) {
    if (error.isEmpty()) {
        checkpointFailureSaid_ = false;
        return;
    }
    if (checkpointFailureSaid_) {
        return;
    }
    checkpointFailureSaid_ = true;
    // Said beside the condition, which it leaves as it is: the commits go on into the log.
    status_ = tr("调试记录的日志不能写回文件 %1（%2）：记录仍写入日志 %1-wal").arg(path_, error);
    std::fprintf(stderr, "kt4400r-tool: %s\n", status_.toLocal8Bit().constData());
    emit said(status_);
}

void RecordStore::closeDatabase() {
    checkpointer_.reset();
    statements_.clear();
    handleStatements_.clear();
    if (database_.isValid()) {
        database_.close();
    }
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    // A new file holds none of the rows written so far: they are written again.
    sessionId_.reset();
    visitIds_.clear();
    instrumentIds_.clear();
    for (auto& [visit, dirty] : visitDirty_) {
        dirty = true;
    }
}

void RecordStore::moveAside() {
    closeDatabase();
    damageMet_ = true;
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

} // namespace kt::record
