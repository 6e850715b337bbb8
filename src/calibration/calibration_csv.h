#pragma once

// The lines --calibrate prints: one per instrument and reading, header first.

#include "calibration/calibration_run.h"

#include <QString>
#include <QStringList>

namespace kt::calibration {

QString calibrationCsvHeader();

// One line per instrument and reading, in the run's order, without a line break (RFC 4180
// fields); numbers with the row's decimals.
// The as-left columns stay empty when the run did not adjust; an instrument that did not
// answer has its station, its reading and failed verdicts only.
QStringList calibrationCsvLines(const CalibrationRun& run);

} // namespace kt::calibration
