#pragma once

// What `--calibrate` keeps of a run once it has ended: the run in the record, and one
// certificate per instrument, the same as a reprint from the record would give.

#include "calibration/calibration_run.h"

#include <QString>

#include <optional>
#include <vector>

namespace kt::record {

// Stores `run` in the record at `recordPath` (opened as the window's record is) and writes the
// certificates of its instruments that have a serial number into `certificatesDir`, each named
// from its report number.
// Without a record the run is stored in a temporary one that goes when the certificates are
// written, so its report numbers start at KT-<year>-000001. What went wrong, in one line, or
// none. Writing certificates needs a QGuiApplication (fonts).
std::optional<QString> keepCalibration(const calibration::CalibrationRun& run,
                                       const std::optional<QString>& recordPath,
                                       const std::optional<QString>& certificatesDir);

// The report numbers of the run's instruments (in its order) that have a serial number: an
// instrument without one is not identified, and gets no certificate.
std::vector<QString> identifiedNumbers(const calibration::CalibrationRun& run,
                                       const std::vector<QString>& numbers);

// The reference station's latest valid calibration in the record at `recordPath` (opened
// as the window's record is), by its serial number; none without a record.
std::optional<calibration::ReferenceCalibration>
referenceCalibrationIn(const QString& serial, const std::optional<QString>& recordPath, int months,
                       const QDate& day);

} // namespace kt::record
