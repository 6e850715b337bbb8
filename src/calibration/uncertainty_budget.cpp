/*
 * Gathers one quantity's uncertainty sources, combines them into a budget and judges an error
 * against the tolerance and U. The sources feed uncertaintyBudget, whose expanded figure serves
 * decide as its guard band. Both work in steps of the reading's resolution: U is rounded up to
 * whole steps, and decide compares whole step counts, not doubles.
 */
#include "calibration/uncertainty_budget.h"

#include "calibration/comparison_rules.h"

#include <cmath>
#include <cstdint>

namespace kt::calibration {

namespace {

// A step's standard uncertainty: a rectangular distribution one step wide.
double stepUncertainty(double step) {
    return step / std::sqrt(12.0);
}

// A half-width's: a rectangular distribution twice as wide.
double halfWidthUncertainty(double halfWidth) {
    return halfWidth / std::sqrt(3.0);
}

// Whole steps, rounded up; a hair below a step is taken as the step, as a sum of squares of
// exact figures lands just beside it.
std::int64_t stepsUp(double value, double step) {
    // 29.0000000001 steps stay 29 instead of becoming 30.
    return static_cast<std::int64_t>(std::ceil(value / step - 1e-9));
}

std::int64_t stepsOf(double value, double step) {
    return std::llround(value / step);
}

} // namespace

UncertaintySources uncertaintySources(Quantity quantity, const Reference& reference,
                                      const ReferenceStandard& standard,
                                      const ChamberFigures& chamber) {
    // The enum's value is the index into the per-quantity arrays, so the two orders must agree.
    const auto index = static_cast<std::size_t>(quantity);
    UncertaintySources sources;
    if (reference.station) {
        if (reference.stationCalibration) {
            // The coverage factor stays at its default of 2 for a station's U.
            sources.referenceExpanded = reference.stationCalibration->expandedUncertainty[index];
        }
    } else if (standard.uncertainty) {
        sources.referenceExpanded = (*standard.uncertainty)[index];
        sources.referenceCoverage = standard.coverageFactor;
    }
    sources.chamberNonUniformity = chamber.nonUniformity[index];
    sources.chamberStability = chamber.stability[index];
    return sources;
}

UncertaintyBudget uncertaintyBudget(Quantity quantity, double deviation, int pairs,
                                    const UncertaintySources& sources) {
    const double step = resolution(quantity);
    UncertaintyBudget budget;
    budget.pairs = pairs;
    budget.repeatability = pairs >= 2 ? deviation / std::sqrt(static_cast<double>(pairs)) : 0.0;
    budget.reference = sources.referenceCoverage > 0.0
                           ? sources.referenceExpanded / sources.referenceCoverage
                           : 0.0;
    budget.resolution = stepUncertainty(step);
    budget.referenceResolution = stepUncertainty(step);
    budget.nonUniformity = halfWidthUncertainty(sources.chamberNonUniformity);
    budget.stability = halfWidthUncertainty(sources.chamberStability);
    double sumOfSquares = 0.0;
    for (const double term : {budget.repeatability, budget.reference, budget.resolution,
                              budget.referenceResolution, budget.nonUniformity, budget.stability}) {
        sumOfSquares += term * term;
    }
    budget.combined = std::sqrt(sumOfSquares);
    // With steps of 0.01, a deviation of 0.03 over 9 pairs gives 0.01, a reference U of 0.2 at k =
    // 2 gives 0.1, a non-uniformity of 0.3 gives 0.173 and no stability figure gives 0. With the
    // two step terms of 0.0029 the root is 0.2003, doubled 0.4006, so U is 0.41. The step terms
    // alone make U at least one step.
    budget.expanded = static_cast<double>(stepsUp(kCoverageFactor * budget.combined, step)) * step;
    return budget;
}

Verdict decide(Quantity quantity, double error, double tolerance, double expanded,
               Acceptance acceptance) {
    const double step = resolution(quantity);
    const std::int64_t size = std::llabs(stepsOf(error, step));
    const std::int64_t limit = stepsOf(tolerance, step);
    if (acceptance == Acceptance::Simple) {
        return size <= limit ? Verdict::Pass : Verdict::Fail;
    }
    const std::int64_t guard = stepsOf(expanded, step);
    // Tolerance 0.50 and U 0.10 in steps of 0.01: up to 40 steps pass, 41 to 50 pass
    // conditionally, 51 to 60 fail conditionally, more fail. When U exceeds the tolerance, even a
    // zero error passes only conditionally.
    if (size <= limit - guard) {
        return Verdict::Pass;
    }
    if (size > limit + guard) {
        return Verdict::Fail;
    }
    return size <= limit ? Verdict::ConditionalPass : Verdict::ConditionalFail;
}

} // namespace kt::calibration
