#include "record/calibration_keeping.h"

#include "record/calibration_certificate.h"
#include "record/calibration_store.h"
#include "record/record_schema.h"
#include "record/record_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

namespace kt::record {

namespace {

// A record of this run alone, in a folder that goes with it.
class TemporaryRecord {
public:
    TemporaryRecord()
        : connection_(QStringLiteral("kt-calibration-%1").arg(QUuid::createUuid().toString())) {}
    ~TemporaryRecord() {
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

std::optional<QString> keepCalibration(const calibration::CalibrationRun& run,
                                       const std::optional<QString>& recordPath,
                                       const std::optional<QString>& certificatesDir) {
    QString error;
    const auto certificates = [&](QSqlDatabase& database,
                                  const std::vector<QString>& numbers) -> std::optional<QString> {
        if (certificatesDir && !writeCertificates(database, identifiedNumbers(run, numbers),
                                                  *certificatesDir, &error)) {
            return QStringLiteral("cannot write the certificates: %1").arg(error);
        }
        return std::nullopt;
    };
    if (recordPath) {
        RecordStore store;
        store.open(*recordPath);
        const auto numbers = recordCalibration(store, run, &error);
        if (!numbers) {
            return QStringLiteral("cannot keep the calibration in the record %1: %2")
                .arg(*recordPath, error);
        }
        QSqlDatabase database = store.database();
        return certificates(database, *numbers);
    }
    if (!certificatesDir) {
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
    return certificates(record.database(), *numbers);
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
