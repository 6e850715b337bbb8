/*
 * Checks where a calibration run is to be kept before it starts, then stores the finished run and
 * writes its certificates. Both entry points return nothing on success and a message on failure.
 * `prepare` stores the two optional destinations that `keep` later reads, so it must run first.
 * With a record path, `keep` stores the run there and prints from that database; with only a
 * certificate folder, it goes through a throwaway SQLite record, so certificates come from a
 * database either way. Record access goes through one retry loop that sleeps between attempts and
 * so blocks the calling thread.
 */
#include "record/calibration_keeping.h"

#include "record/calibration_certificate.h"
#include "record/calibration_store.h"
#include "record/operator_name.h"
#include "record/record_schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

namespace kt::record {

namespace {

// A record of this run alone, in a folder that goes with it.
class TemporaryRecord {
public:
    // The UUID gives each instance its own connection name, because Qt keeps connections in a
    // registry keyed by name and adding a name again replaces the earlier one.
    TemporaryRecord()
        : connection_(QStringLiteral("kt-calibration-%1").arg(QUuid::createUuid().toString())) {}
    ~TemporaryRecord() {
        // The handle must be dropped before removeDatabase, which expects no open handle on the
        // connection. `folder_` is destroyed after this body, so the file is closed by the time
        // its folder is deleted.
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }
    TemporaryRecord(const TemporaryRecord&) = delete;
    TemporaryRecord& operator=(const TemporaryRecord&) = delete;

    bool open(QString* error) {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        database_.setDatabaseName(folder_.filePath(QStringLiteral("record.sqlite")));
        if (!folder_.isValid() || !database_.open()) {
            *error = database_.lastError().text();
            return false;
        }
        return migrate(database_, error);
    }
    QSqlDatabase& database() { return database_; }

private:
    QTemporaryDir folder_;
    QString connection_;
    QSqlDatabase database_;
};

// Tries `attempt` until it is done or says the file was not held by another tool, at most
// kCalibrationLockWaitMs.
template <typename Attempt> auto waitingForLock(Attempt attempt) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool locked = false;
        auto result = attempt(&locked);
        // The time is checked after the attempt, so one attempt is made even with no wait left,
        // and a failure not caused by a lock returns at once.
        if (result || !locked || waited.elapsed() >= kCalibrationLockWaitMs) {
            return result;
        }
        QThread::msleep(kCalibrationRetryMs);
    }
}

} // namespace

std::optional<QString> CalibrationKeeping::prepare(const std::optional<QString>& recordPath,
                                                   const std::optional<QString>& certificatesDir) {
    recordPath_ = recordPath;
    certificatesDir_ = certificatesDir;
    // The folder is checked before the record is opened, so an unusable folder leaves the record
    // file untouched.
    if (certificatesDir) {
        const QFileInfo folder(*certificatesDir);
        if (!QDir().mkpath(*certificatesDir) || !folder.isDir() || !folder.isWritable()) {
            return QStringLiteral("cannot write certificates into %1").arg(*certificatesDir);
        }
    }
    if (!recordPath) {
        return std::nullopt;
    }
    const bool opened = waitingForLock([this](bool* locked) {
        store_.open(*recordPath_);
        *locked = store_.waitingForLock();
        return store_.recording();
    });
    if (!opened) {
        return QStringLiteral("cannot keep the record %1: %2").arg(*recordPath, store_.status());
    }
    const QDateTime now = QDateTime::currentDateTime();
    recorder_.emplace(store_, SessionFacts{now.toMSecsSinceEpoch(), now.offsetFromUtc(),
                                           operatorName(), QCoreApplication::applicationVersion()});
    return std::nullopt;
}

std::optional<QString> CalibrationKeeping::keep(const calibration::CalibrationRun& run) {
    QString error;
    const auto certificates = [&](QSqlDatabase& database,
                                  const std::vector<QString>& numbers) -> std::optional<QString> {
        // An aborted run passes as success here: with a record path it is still stored, only
        // without certificates.
        if (certificatesDir_ && !run.aborted &&
            !writeCertificates(database, numbers, *certificatesDir_, &error)) {
            return QStringLiteral("cannot write the certificates: %1").arg(error);
        }
        return std::nullopt;
    };
    if (recordPath_) {
        const auto numbers = waitingForLock([&](bool* locked) {
            // A file found held while the run went on is opened again here: nothing else
            // turns the event loop while this waits.
            if (!store_.recording() && store_.waitingForLock()) {
                store_.open(*recordPath_);
            }
            return recordCalibration(store_, run, &error, locked);
        });
        if (!numbers) {
            return QStringLiteral("cannot keep the calibration in the record %1: %2")
                .arg(*recordPath_, error);
        }
        QSqlDatabase database = store_.database();
        // The run is already in the record by now, so an error from here means only that the
        // certificates failed.
        return certificates(database, *numbers);
    }
    // An aborted run has no certificate, and nothing else keeps it without a record.
    if (!certificatesDir_ || run.aborted) {
        return std::nullopt;
    }
    TemporaryRecord record;
    if (!record.open(&error)) {
        return QStringLiteral("cannot make a temporary record: %1").arg(error);
    }
    const auto numbers = storeCalibration(record.database(), run, std::nullopt, &error);
    if (!numbers) {
        return QStringLiteral("cannot make a temporary record: %1").arg(error);
    }
    // `record` must outlive this call, since the certificates are read from its database.
    return certificates(record.database(), *numbers);
}

} // namespace kt::record
