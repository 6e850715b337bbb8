#pragma once

// What `--calibrate` keeps of a run: the record and the certificates' folder opened and checked
// before the first request, then the run in the record (aborted runs too) and one certificate
// per instrument of a run that reached its end, the same as a reprint from the record would give.

#include "calibration/calibration_run.h"
#include "record/record_store.h"
#include "record/recorder.h"

#include <QString>

#include <optional>

namespace kt::record {

// How long a record held by another tool is waited for before the run is said to be unkept.
inline constexpr int kCalibrationLockWaitMs = 120000;

class CalibrationKeeping {
public:
    // Opens the record at `recordPath` (as the window's record is opened) and makes sure that
    // certificates can be written into `certificatesDir`: what would keep the run from being
    // kept, in one line, or none. A record held for a moment by another tool is waited for.
    std::optional<QString> prepare(const std::optional<QString>& recordPath,
                                   const std::optional<QString>& certificatesDir);
    // Stores `run` in the record and, when it reached its end, writes the certificates of its
    // instruments, each named from its report number. Without a record the run is stored in a
    // temporary one that goes when the certificates are written, so its report numbers start at
    // KT-<year>-000001. What went wrong, in one line, or none. Writing certificates needs a
    // QGuiApplication (fonts).
    std::optional<QString> keep(const calibration::CalibrationRun& run);
    // Once prepared with a record: what records the run's exchanges in it, in a session of
    // their own, as the window records its own; null without a record.
    exchange::Observer* exchanges() { return recorder_ ? &*recorder_ : nullptr; }

private:
    std::optional<QString> recordPath_;
    std::optional<QString> certificatesDir_;
    RecordStore store_;
    std::optional<Recorder> recorder_;
};

} // namespace kt::record
