#include "record/calibration_keeping.h"

#include "record/bench_identity.h"
#include "record/calibration_certificate.h"
#include "record/calibration_store.h"
#include "record/record_command_line.h"
#include "record/record_store.h"
#include "record/server_connection.h"
#include "record/shared_record.h"

#include <QEventLoop>
#include <QSqlDatabase>
#include <QTimer>

#include <cstdio>

namespace kt::record {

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

namespace {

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

std::optional<QString> keepCalibration(const calibration::CalibrationRun& run,
                                       const std::optional<QString>& recordPath,
                                       const SharingChoice& sharing,
                                       const std::optional<QString>& certificatesDir) {
    if (!recordPath) {
        std::fprintf(stderr, "kt4400r-tool: --no-record: the calibration is kept nowhere and no "
                             "certificate is issued\n");
        return std::nullopt;
    }
    QString error;
    RecordStore store;
    store.open(*recordPath);
    QSqlDatabase database = store.database();
    const bool shared = !sharing.uri.isEmpty();
    if (shared) {
        if (const auto refused = checkServerUri(sharing.uri)) {
            return QStringLiteral("--record-server: %1").arg(*refused);
        }
    }
    if (shared && store.recording() && !markShared(database, &error)) {
        return QStringLiteral("cannot keep the calibration in the record %1: %2")
            .arg(*recordPath, error);
    }
    const auto numbers = recordCalibration(store, run, &error);
    if (!numbers) {
        return QStringLiteral("cannot keep the calibration in the record %1: %2")
            .arg(*recordPath, error);
    }
    std::optional<QString> unkept;
    if (certificatesDir &&
        !writeCertificates(database, identifiedNumbers(run, *numbers), *certificatesDir, &error)) {
        unkept = QStringLiteral("cannot write the certificates: %1").arg(error);
    }
    if (shared) {
        pushBeforeExit(store, sharing);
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
