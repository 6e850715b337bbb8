#pragma once

// The comparison of a reading with the reference, its verdict, and the correction that would
// bring the reading onto the reference. No widgets, no line.

#include "calibration/calibration_run.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace kt::calibration {

// What a technician expects of a display instrument of this kind: ±0.5 ℃ and ±3 %Rh, the
// usual class of a combined temperature and humidity sensor; ±10 Lux, 2 % of the 500 Lux a
// chamber's lamps give, ten steps of the instrument's 1 Lux; ±1 % moisture, a grain or soil
// moisture meter's usual class.
inline constexpr PerQuantity kDefaultTolerances{0.5, 3.0, 10.0, 1.0};

// The smallest step of a reading (0.01, or 1 Lux), from its row's decimals.
double resolution(Quantity quantity);

// A reading and the reference's value read within one poll cycle.
struct Pair {
    double reading = 0.0;
    double reference = 0.0;
};

// The means over the pairs of the reading, the reference and the paired difference (reading
// minus reference), and the verdict on that error; with no pair, a failed comparison.
Comparison compare(Quantity quantity, std::span<const Pair> pairs, double tolerance);

// The simple acceptance rule: pass when |error| <= tolerance (at the reading's resolution).
Verdict verdictFor(Quantity quantity, double error, double tolerance);

// The correction that brings the reading onto the reference: present + (reference - reading),
// rounded to the row's resolution; refused, with the reason, outside the range the window
// gives beside the parameter's box.
struct Proposal {
    std::optional<double> value;
    QString refusal;
};
Proposal proposeCorrection(Quantity quantity, double present, const Comparison& asFound);

// Whether the error as left is more than the reading's resolution beyond its size as found:
// after a correction, one applied the other way.
bool errorGrew(Quantity quantity, const Comparison& asFound, const Comparison& asLeft);

// The verdict of a reading as left: within tolerance, its error not grown, and its correction
// (when one was written) confirmed by its read-back.
Verdict asLeftVerdict(const ReadingResult& result, double tolerance);

// What the operator must know about a reading beyond its figures, one line each: a refused or
// unconfirmed correction, an error that grew. Empty when there is nothing.
QStringList readingNotes(const ReadingResult& result);

// A value as its reading's row shows it: rounded to its decimals ("-0.00" never shows).
QString valueText(Quantity quantity, double value);

// Why a run was aborted, for the operator ("已中止：已停止").
QString abortText(AbortReason reason);

} // namespace kt::calibration
