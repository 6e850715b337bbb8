#pragma once

// What `--calibrate` keeps of a run: the record and the certificates' folder opened and checked
// before the first request, then the run in the record (aborted runs too) and one certificate
// per instrument of a run that reached its end, the same as a reprint from the record would give.

#include "calibration/calibrate_command.h"
#include "calibration/calibration_run.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "record/sharing_choice.h"

#include <QString>

#include <optional>
#include <vector>

namespace kt::record {

// How long a record held by another tool is waited for before the run is said to be unkept.
inline constexpr int kCalibrationLockWaitMs = 120000;

class CalibrationKeeping {
public:
    // Opens the record at `recordPath` (as the window's record is opened; shared with the server
    // of `sharing` when it names one: its report numbers from now on carry the bench's code)
    // and makes sure that certificates can be written into `certificatesDir`: what would keep
    // the run from being kept, in one line, or none. A record held for a moment by another tool
    // is waited for.
    std::optional<QString> prepare(const std::optional<QString>& recordPath,
                                   const SharingChoice& sharing,
                                   const std::optional<QString>& certificatesDir);
    // Stores `run` in the record and, when it reached its end, writes the certificates of its
    // instruments that have a serial number, each named from its report number. Without a
    // record nothing is kept and no certificate is issued, which is said on standard error: a
    // report number is only ever given by a record. A shared record is pushed before this
    // returns, waiting up to kPushWaitMs; rows still unsent then are said on standard error and
    // wait for the next run that shares the record. What went wrong, in one line, or none.
    // Writing certificates needs a QGuiApplication (fonts).
    std::optional<QString> keep(const calibration::CalibrationRun& run);
    // Once prepared with a record: what records the run's exchanges in it, in a session of
    // their own, as the window records its own; null without a record.
    exchange::Observer* exchanges() { return recorder_ ? &*recorder_ : nullptr; }

private:
    std::optional<QString> recordPath_;
    std::optional<QString> certificatesDir_;
    SharingChoice sharing_;
    RecordStore store_;
    std::optional<Recorder> recorder_;
};

// The report numbers of the run's instruments (in its order) that have a serial number: an
// instrument without one is not identified, and gets no certificate.
std::vector<QString> identifiedNumbers(const calibration::CalibrationRun& run,
                                       const std::vector<QString>& numbers);

// The record a calibration without a window keeps: the one named, else the tool's own record
// file, as the window keeps it; none with --no-record.
std::optional<QString> keptRecordPath(const calibration::CalibrationOutputs& outputs);

// The reference station's latest valid calibration in the record at `recordPath` (opened
// as the window's record is), by its serial number; none without a record.
std::optional<calibration::ReferenceCalibration>
referenceCalibrationIn(const QString& serial, const std::optional<QString>& recordPath, int months,
                       const QDate& day);

// How long, at most, a calibration without a window waits for its record to reach the server.
inline constexpr int kPushWaitMs = 10000;

} // namespace kt::record
