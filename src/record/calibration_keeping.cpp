#include "record/calibration_keeping.h"

#include "record/bench_identity.h"
#include "record/calibration_certificate.h"
#include "record/calibration_store.h"
#include "record/operator_name.h"
#include "record/record_command_line.h"
#include "record/server_connection.h"
#include "record/shared_record.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace kt::record {

namespace {

// Tries `attempt` until it is done or says the file was not held by another tool, at most
// kCalibrationLockWaitMs.
template <typename Attempt> auto waitingForLock(Attempt attempt) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool locked = false;
        auto result = attempt(&locked);
        if (result || !locked || waited.elapsed() >= kCalibrationLockWaitMs) {
            return result;
        }
        QThread::msleep(kCalibrationRetryMs);
    }
}

// Pushes what `store` holds to the server of `sharing`, waiting up to kPushWaitMs, and says on
// standard error what is left to send when that was not enough. The pusher says itself, once,
// why a server cannot be used.
void pushBeforeExit(RecordStore& store, const SharingChoice& sharing) {
    const SharedRecord shared(store, sharing.uri,
                              sharing.benchName.isEmpty() ? defaultBenchName() : sharing.benchName);
    const auto settled = [&shared] {
        using Kind = SharedState::Kind;
        const Kind kind = shared.found().kind;
        return kind != Kind::Connecting && kind != Kind::Pending && kind != Kind::Unreachable;
    };
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&shared, &SharedRecord::stateChanged, &loop, [&] {
        if (settled()) {
            loop.quit();
        }
    });
    deadline.start(kPushWaitMs);
    if (!settled()) {
        loop.exec();
    }
    if (shared.found().kind != SharedState::Kind::Synced) {
        std::fprintf(stderr,
                     "kt4400r-tool: %lld rows of the record wait to be pushed to the shared "
                     "record's server; the next run that shares this record pushes them\n",
                     static_cast<long long>(shared.found().pending));
    }
}

} // namespace

std::vector<QString> identifiedNumbers(const calibration::CalibrationRun& run,
                                       const std::vector<QString>& numbers) {
    std::vector<QString> identified;
    for (std::size_t index = 0; index < numbers.size() && index < run.instruments.size(); ++index) {
        if (!run.instruments[index].serialNumber.isEmpty()) {
            identified.push_back(numbers[index]);
        }
    }
    return identified;
}

std::optional<QString> CalibrationKeeping::prepare(const std::optional<QString>& recordPath,
                                                   const SharingChoice& sharing,
                                                   const std::optional<QString>& certificatesDir) {
    recordPath_ = recordPath;
    certificatesDir_ = certificatesDir;
    sharing_ = sharing;
    const bool shared = !sharing.uri.isEmpty();
    if (shared) {
        if (const auto refused = checkServerUri(sharing.uri)) {
            return QStringLiteral("--record-server: %1").arg(*refused);
        }
    }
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
    QString error;
    QSqlDatabase database = store_.database();
    if (shared && !markShared(database, &error)) {
        return QStringLiteral("cannot keep the record %1: %2").arg(*recordPath, error);
    }
    const QDateTime now = QDateTime::currentDateTime();
    recorder_.emplace(store_, SessionFacts{now.toMSecsSinceEpoch(), now.offsetFromUtc(),
                                           operatorName(), QCoreApplication::applicationVersion()});
    return std::nullopt;
}

std::optional<QString> CalibrationKeeping::keep(const calibration::CalibrationRun& run) {
    if (!recordPath_) {
        std::fprintf(stderr, "kt4400r-tool: --no-record: the calibration is kept nowhere and no "
                             "certificate is issued\n");
        return std::nullopt;
    }
    QString error;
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
    std::optional<QString> unkept;
    if (certificatesDir_ && !run.aborted &&
        !writeCertificates(database, identifiedNumbers(run, *numbers), *certificatesDir_, &error)) {
        unkept = QStringLiteral("cannot write the certificates: %1").arg(error);
    }
    if (!sharing_.uri.isEmpty()) {
        pushBeforeExit(store_, sharing_);
    }
    return unkept;
}

std::optional<QString> keptRecordPath(const calibration::CalibrationOutputs& outputs) {
    if (outputs.noRecord) {
        return std::nullopt;
    }
    return outputs.recordPath.value_or(ownRecordPath());
}

std::optional<calibration::ReferenceCalibration>
referenceCalibrationIn(const QString& serial, const std::optional<QString>& recordPath, int months,
                       const QDate& day) {
    if (!recordPath) {
        return std::nullopt;
    }
    RecordStore store;
    store.open(*recordPath);
    return latestValidCalibration(store.database(), serial, months, day);
}

} // namespace kt::record
