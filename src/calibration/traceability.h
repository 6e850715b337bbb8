#pragma once

// Whether a run's results trace to a calibrated reference, and what is missing when they do
// not. No widgets, no line.

#include "calibration/calibration_run.h"

#include <QStringList>

namespace kt::calibration {

// Traceable when `gaps` is empty: a reference station with a valid calibration of its own
// within the interval (found before the run), or a typed standard with its name, serial
// number, certificate number, due date and uncertainty entered and not past due. Each gap is
// a line for the operator and the certificate.
struct Traceability {
    QStringList gaps;
    bool traceable() const { return gaps.isEmpty(); }
};
Traceability traceabilityOf(const CalibrationRun& run);

// Whether a calibration dated `calibrated` still holds on `day`: within `months` after it.
bool withinInterval(const QDate& calibrated, int months, const QDate& day);

} // namespace kt::calibration
