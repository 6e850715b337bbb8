#include "record/calibration_keeping.h"

#include "record/bench_identity.h"
#include "record/calibration_certificate.h"
#include "record/calibration_store.h"
#include "record/record_command_line.h"
#include "record/record_store.h"

#include <QSqlDatabase>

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
    if (certificatesDir &&
        !writeCertificates(database, identifiedNumbers(run, *numbers), *certificatesDir, &error)) {
        return QStringLiteral("cannot write the certificates: %1").arg(error);
    }
    return std::nullopt;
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
