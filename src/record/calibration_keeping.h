#pragma once

// What `--calibrate` keeps of a run once it has ended: the run in the record, and one
// certificate per instrument, the same as a reprint from the record would give.

#include "calibration/calibrate_command.h"
#include "calibration/calibration_run.h"
#include "record/sharing_choice.h"

#include <QString>

#include <optional>
#include <vector>

namespace kt::record {

// Stores `run` in the record at `recordPath` (opened as the window's record is; shared with the
// server of `sharing` when it names one: its report numbers from now on carry the bench's code,
// and what the record holds is pushed before this returns, waiting up to kPushWaitMs; rows
// still unsent then are said on standard error and wait for the next run that shares the
// record) and writes the certificates of its instruments that have a serial number into
// `certificatesDir`, each named from its report number. Without a record nothing is kept and no
// certificate is issued, which is said on standard error: a report number is only ever given by a
// record. What went wrong, in one line, or none. Writing certificates needs a QGuiApplication
// (fonts).
std::optional<QString> keepCalibration(const calibration::CalibrationRun& run,
                                       const std::optional<QString>& recordPath,
                                       const SharingChoice& sharing,
                                       const std::optional<QString>& certificatesDir);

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
