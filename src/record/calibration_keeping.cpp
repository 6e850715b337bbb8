#include "record/calibration_keeping.h"

#include "record/bench_identity.h"
#include "record/calibration_certificate.h"
#include "record/calibration_store.h"
#include "record/record_store.h"

#include <QSqlDatabase>

#include <cstdio>

namespace kt::record {

std::optional<QString> keepCalibration(const calibration::CalibrationRun& run,
                                       const std::optional<QString>& recordPath, bool shared,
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
    if (shared && store.recording() && !markShared(database, &error)) {
        return QStringLiteral("cannot keep the calibration in the record %1: %2")
            .arg(*recordPath, error);
    }
    const auto numbers = recordCalibration(store, run, &error);
    if (!numbers) {
        return QStringLiteral("cannot keep the calibration in the record %1: %2")
            .arg(*recordPath, error);
    }
    if (certificatesDir && !writeCertificates(database, *numbers, *certificatesDir, &error)) {
        return QStringLiteral("cannot write the certificates: %1").arg(error);
    }
    return std::nullopt;
}

} // namespace kt::record
