#pragma once

// The measurement uncertainty of a comparison and the decision on its error, as a calibration
// laboratory states them: a budget of standard uncertainties combined by the root sum of their
// squares, expanded with k = 2 (about 95 %), and simple or guarded acceptance. No widgets, no line.

#include "calibration/calibration_run.h"

namespace kt::calibration {

// The coverage factor of every expanded uncertainty the tool states: about 95 %.
inline constexpr double kCoverageFactor = 2.0;

// What the budget takes besides the readings themselves, for one quantity.
struct UncertaintySources {
    double referenceExpanded = 0.0; // the reference's U from its own calibration
    double referenceCoverage = kCoverageFactor;
    double chamberNonUniformity = 0.0; // half-widths, taken as rectangular
    double chamberStability = 0.0;
};

// The sources of one quantity in a run: the typed standard's U and k, or the reference
// station's U from its latest valid calibration (0 when there is none), and the chamber's
// figures.
UncertaintySources uncertaintySources(Quantity quantity, const Reference& reference,
                                      const ReferenceStandard& standard,
                                      const ChamberFigures& chamber);

// The budget of `pairs` paired differences whose sample standard deviation is `deviation`
// (repeatability 0 with fewer than two), both steps being the reading's resolution; U rounded
// up at that resolution.
UncertaintyBudget uncertaintyBudget(Quantity quantity, double deviation, int pairs,
                                    const UncertaintySources& sources);

// The verdict on `error` against `tolerance`, counted in the reading's steps: simple acceptance
// passes within the tolerance; guarded acceptance with the guard band w = U passes within
// tolerance - U, fails beyond tolerance + U, and between says conditional pass (within the
// tolerance) or conditional fail.
Verdict decide(Quantity quantity, double error, double tolerance, double expanded,
               Acceptance acceptance);

} // namespace kt::calibration
