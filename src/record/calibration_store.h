#pragma once

// Calibrations in the record: a run kept whole in one transaction, each instrument's
// calibration under a report number unique in the record, and read back one at a time for a
// certificate or listed for the record tab.

#include "calibration/calibration_run.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace kt::record {

class RecordStore;

// "KT-<year>-<six digits>": the year the run started on the operator's clock, counted on
// within the year across the whole record.
QString reportNumber(int year, int sequence);

// One instrument's calibration as the record keeps it: the run it belongs to, with this
// instrument alone in `run.instruments`.
struct CalibrationRecord {
    qint64 id = 0;
    QString reportNumber;
    std::optional<qint64> instrumentId; // none for an instrument that never answered
    std::optional<qint64> sessionId;
    calibration::CalibrationRun run;

    const calibration::InstrumentResult& instrument() const { return run.instruments.front(); }
};

// One line of the list of calibrations.
struct CalibrationSummary {
    qint64 id = 0;
    QString reportNumber;
    std::optional<qint64> instrumentId;
    qint64 startedAt = 0;
    int utcOffset = 0;
    int station = 0;
    QString deviceInfo;
    QString name;
    calibration::Verdict verdict = calibration::Verdict::Fail;
    bool standardPastDue = false;
    // An aborted run's instrument, with no report number.
    std::optional<calibration::AbortReason> aborted;
};

// Keeps `run` in one transaction, linked to `session` if given: the report numbers of its
// instruments in the run's order (none for an aborted run), or none with `error` set when
// nothing was kept. Each
// instrument that answered is found in the instrument table by its device information (else
// by port and station), or added there; its name in the record is kept with the calibration
// when the run names none. `locked`, when given, says whether another tool held the file for
// the moment (the run is to be kept again shortly, never dropped).
std::optional<std::vector<QString>> storeCalibration(QSqlDatabase& database,
                                                     const calibration::CalibrationRun& run,
                                                     std::optional<qint64> session, QString* error,
                                                     bool* locked = nullptr);

// The same through the record's store: what it holds back is committed first, so that the
// calibration is linked to the session the store records.
std::optional<std::vector<QString>> recordCalibration(RecordStore& store,
                                                      const calibration::CalibrationRun& run,
                                                      QString* error, bool* locked = nullptr);

// How often a run is kept again while another tool holds the record's file.
inline constexpr int kCalibrationRetryMs = 250;

std::optional<CalibrationRecord> readCalibration(const QSqlDatabase& database,
                                                 const QString& reportNumber);

// The calibrations of one instrument (and of those joined to it), or of all with none given,
// the latest first.
std::vector<CalibrationSummary> calibrations(const QSqlDatabase& database,
                                             std::optional<qint64> instrument = std::nullopt);

} // namespace kt::record
