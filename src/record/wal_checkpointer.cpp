/*
 * Runs SQLite checkpoints on a background thread with a connection of its own, so that the caller
 * of request() does not wait for them. request() sets a flag under the mutex and wakes the loop in
 * run(); requests made during a checkpoint merge into one that follows it. thread_ is used outside
 * the mutex, so request() and the destructor must not run at the same time.
 */
#include "record/wal_checkpointer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace kt::record {

WalCheckpointer::WalCheckpointer(const QString& path, Outcome outcome)
    : path_(path), outcome_(std::move(outcome)) {}

WalCheckpointer::~WalCheckpointer() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // The loop looks at this before the request, so a checkpoint not yet begun is dropped,
        // while one under way ends before join returns.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::request() {
    {
        const std::lock_guard lock(mutex_);
        requested_ = true;
    }
    // The thread and its connection are made for the first checkpoint: a session that never
    // needs one never holds them.
    if (!thread_.joinable()) {
        // Needs no notify: requested_ is already set, so the new thread's first wait returns at
        // once.
        thread_ = std::thread([this] { run(); });
        return;
    }
    wake_.notify_one();
}

void WalCheckpointer::run() {
    const QString name =
        QStringLiteral("kt-record-checkpoint-%1").arg(reinterpret_cast<quintptr>(this));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path_);
        // With no busy timeout and a passive checkpoint, other connections are not waited for;
        // frames that cannot be moved yet stay in the log.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        const bool opened = database.open();
        const QString openError = QStringLiteral("cannot open: ") + database.lastError().text();
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            if (stopping_) {
                break;
            }
            requested_ = false;
            // Released for the checkpoint and for outcome_, so that neither holds up request().
            lock.unlock();
            QString error = opened ? QString() : openError;
            if (opened) {
                QSqlQuery checkpoint(database);
                if (checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"))) {
                    ++completed_;
                } else {
                    error = QStringLiteral("checkpoint: ") + checkpoint.lastError().text();
                }
                checkpoint.finish();
            }
            // Called on this thread, with an empty text after a checkpoint that succeeded.
            if (outcome_) {
                outcome_(error);
            }
            lock.lock();
        }
        lock.unlock();
        database.close();
    }
    // Comes after the block, when no handle to the connection is left.
    QSqlDatabase::removeDatabase(name);
}

} // namespace kt::record
