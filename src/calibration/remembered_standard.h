#pragma once

#include "calibration/calibration_run.h"

namespace kt::calibration {

// The reference standard as last entered in the calibration tab, kept in the tool's settings,
// so that a calibration from the command line (an end-of-line station's script) traces to the
// same standard; past due when its due date is before `today`.
ReferenceStandard rememberedStandard(const QDate& today);
void rememberStandard(const ReferenceStandard& standard);

} // namespace kt::calibration
