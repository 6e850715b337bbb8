/*
 * Builds a complete calibration run from literal numbers, bottom up: a pair of values becomes a
 * judged comparison, two comparisons with a correction become a reading, and readings become an
 * instrument with a verdict. The final step assembles the run and then overwrites fields for the
 * cases the helpers can't express, such as a refused correction. Reference values and tolerances
 * are shared tables indexed by quantity. Each function returns a value of its own, so a test can
 * alter its run without touching another's. Verdicts are worked out once, while building; changing
 * a reading afterwards leaves them as they were.
 */
#pragma once

// A calibration run as the procedure ends it, built by hand: three instruments against a
// reference station whose standard is past due. Station 1 fails as found and passes as left;
// station 2's humidity correction made its error grow and its illuminance correction was
// refused; station 3 never answered.

#include "calibration/calibration_run.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace calibration_fixture {

using namespace kt::calibration;

// The error is signed, reading minus reference, and the limit counts as a pass. With the humidity
// tolerance of 3.0, an error of 0.15 passes and one of -3.60 fails.
inline Comparison compared(double reference, double reading, double tolerance) {
    const double error = reading - reference;
    Comparison comparison{reference, reading, error,
                          std::abs(error) <= tolerance ? Verdict::Pass : Verdict::Fail};
    // A budget with every term its own, so that each is seen to come back.
    comparison.uncertainty = {12,     0.001 * tolerance, 0.05 * tolerance, 0.0029, 0.0028, 0.0011,
                              0.0012, 0.06 * tolerance,  0.12 * tolerance};
    return comparison;
}

// Both tables are indexed by the numeric value of Quantity, so their entries must stay in the
// order of its enumerators.
inline constexpr PerQuantity kReference = {23.50, 45.00, 800.0, 12.00};
inline constexpr PerQuantity kTolerances = {0.5, 3.0, 50.0, 1.0};

// One reading: as found at `foundError`, corrected by what it proposes, as left at `leftError`.
inline ReadingResult reading(Quantity quantity, double foundError, double leftError,
                             double before = 0.0) {
    const auto q = static_cast<std::size_t>(quantity);
    ReadingResult result;
    result.quantity = quantity;
    result.asFound = compared(kReference[q], kReference[q] + foundError, kTolerances[q]);
    result.correction.before = before;
    // The correction is additive: the found error is taken off what was set before. Station 1's
    // temperature has 0.10 before and an error of 0.82, which gives -0.72.
    result.correction.proposed = before - foundError;
    result.correction.written = before - foundError;
    result.correction.confirmed = true;
    result.correctionAfter = before - foundError;
    result.asLeft = compared(kReference[q], kReference[q] + leftError, kTolerances[q]);
    // Magnitudes are compared strictly, so 0.40 left at 0.40 has not grown, while 2.50 left at
    // 5.00 has.
    result.errorGrew = std::abs(leftError) > std::abs(foundError);
    return result;
}

inline InstrumentResult instrument(int station, const QString& deviceInfo,
                                   std::vector<ReadingResult> readings) {
    InstrumentResult result;
    result.station = station;
    result.deviceInfo = deviceInfo;
    result.answered = true;
    result.readings = std::move(readings);
    result.scalingFactorAsFound = 1.0;
    result.scalingFactorAsLeft = 1.0;
    bool pass = true;
    for (const ReadingResult& r : result.readings) {
        // A reading without an as-left comparison fails the instrument, and it is tested before
        // being dereferenced. The as-found verdict plays no part, which is how station 1 passes.
        pass = pass && r.asLeft && r.asLeft->verdict == Verdict::Pass && !r.errorGrew;
    }
    result.verdict = pass ? Verdict::Pass : Verdict::Fail;
    return result;
}

// Started at `start` on a clock eight hours east of UTC.
inline CalibrationRun run(const QDateTime& start = QDateTime(QDate(2027, 1, 1), QTime(9, 30),
                                                             QTimeZone(28800))) {
    CalibrationRun run;
    run.startedAtMs = start.toMSecsSinceEpoch();
    run.endedAtMs = run.startedAtMs + 7 * 60'000 + 12'000;
    // Milliseconds since the epoch carry no zone, so the offset is kept beside them. It is fixed,
    // whatever zone a caller's `start` has.
    run.utcOffsetSeconds = 28800;
    run.operatorName = QStringLiteral("王工");
    run.device = QStringLiteral("/dev/ttyUSB0");
    run.comNumber = 3;
    run.baud = 9600;
    run.reference.station = 9;
    run.reference.stationDeviceInfo = QStringLiteral("KT4400R-REF");
    run.reference.stationSerial = QStringLiteral("G-0009");
    run.reference.stationCalibration = ReferenceCalibration{
        QStringLiteral("KT-2026-000123"), QDate(2026, 6, 1), PerQuantity{0.10, 1.0, 5.0, 0.2}};
    run.details.laboratoryName = QStringLiteral("华东计量校准实验室");
    run.details.laboratoryAddress = QStringLiteral("上海市浦东新区张江路 100 号");
    run.details.customer = QStringLiteral("粮库二分库");
    run.details.authoriser = QStringLiteral("李主任");
    run.standard = {QStringLiteral("温湿度标准器 HMT-330"),
                    QStringLiteral("S-1029"),
                    QStringLiteral("JJ-2026-0815"),
                    QDate(2026, 12, 15),
                    true,
                    PerQuantity{0.10, 1.5, 8.0, 0.3}};
    run.rule.tolerances = kTolerances;
    run.settleSeconds = 10;
    run.adjusted = true;

    run.instruments.push_back(instrument(
        1, QStringLiteral("KT4400R-001"),
        {reading(Quantity::Temperature, 0.82, 0.02, 0.10), reading(Quantity::Humidity, -3.60, 0.15),
         reading(Quantity::Illuminance, 60.0, 2.0), reading(Quantity::Moisture, 0.40, 0.40)}));
    run.instruments.front().name = QStringLiteral("一号库房");
    run.instruments.front().serialNumber = QStringLiteral("A1");

    InstrumentResult second = instrument(2, QStringLiteral("KT4400R-002"),
                                         {reading(Quantity::Temperature, 0.10, 0.08),
                                          reading(Quantity::Humidity, 2.50, 5.00),
                                          reading(Quantity::Illuminance, 1500.0, 1500.0),
                                          reading(Quantity::Moisture, -0.20, -0.01)});
    // This refers into `second`, so the changes must come before `second` is copied into the run.
    // The proposed -1500 stays, as the refusal text quotes it.
    auto& refused = second.readings[2].correction;
    refused.written.reset();
    refused.confirmed = false;
    refused.refusal = QStringLiteral("建议值 -1500 超出范围 -1000 到 1000，未写入");
    second.readings[2].correctionAfter = 0.0;
    second.scalingFactorAsLeft = 0.9876;
    second.verdict = Verdict::Fail;
    run.instruments.push_back(second);

    // The instrument helper can't be used here: it marks the station as answered and would pass an
    // empty list of readings.
    InstrumentResult silent;
    silent.station = 3;
    silent.verdict = Verdict::Fail;
    run.instruments.push_back(silent);
    return run;
}

} // namespace calibration_fixture
