#pragma once

#include "calibration/calibration_run.h"

namespace kt::calibration {

// What the laboratory enters once in the calibration tab and every later run takes, the
// window's and the command line's alike, kept in the tool's settings: its name, address,
// authoriser and the interval of a reference station's calibration (the run's own facts
// empty), the chamber's figures (0 unless entered) and the decision rule (simple unless chosen).
CertificateDetails rememberedLaboratory();
void rememberLaboratory(const CertificateDetails& details);
ChamberFigures rememberedChamber();
void rememberChamber(const ChamberFigures& chamber);
Acceptance rememberedAcceptance();
void rememberAcceptance(Acceptance acceptance);

} // namespace kt::calibration
