#pragma once

// One calibration against a reference, as the procedure ends it: what was compared with what,
// the errors and verdicts as found and as left, and the corrections written. The procedure
// fills it; the record keeps it and the certificate shows it. No widgets, no line.

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kt::calibration {

// The four readings compared with the reference, in register order (rows 0 to 3); each is
// corrected by the parameter four rows below it (rows 4 to 7).
enum class Quantity { Temperature, Humidity, Illuminance, Moisture };
inline constexpr int kQuantityCount = 4;
inline constexpr std::array<Quantity, kQuantityCount> kQuantities = {
    Quantity::Temperature, Quantity::Humidity, Quantity::Illuminance, Quantity::Moisture};

constexpr int readingRow(Quantity quantity) {
    return static_cast<int>(quantity);
}
constexpr int correctionRow(Quantity quantity) {
    return static_cast<int>(quantity) + 4;
}
// The moisture scaling factor's row: recorded as found and as left, never adjusted.
inline constexpr int kScalingFactorRow = 8;

// The word that names a quantity in the command line's CSV.
constexpr const char* csvWord(Quantity quantity) {
    switch (quantity) {
    case Quantity::Temperature:
        return "temperature";
    case Quantity::Humidity:
        return "humidity";
    case Quantity::Illuminance:
        return "illuminance";
    case Quantity::Moisture:
        return "moisture";
    }
    return "";
}

// NoData: a reading without a single pair of instrument and reference reads (one of them lost
// while settling) has no figures at all ("无数据"); it does not pass.
enum class Verdict { Pass, Fail, NoData };

constexpr const char* csvWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return "pass";
    case Verdict::Fail:
        return "fail";
    case Verdict::NoData:
        return "no-data";
    }
    return "";
}

// A value per quantity, in the quantity's unit (℃, %Rh, Lux, %).
using PerQuantity = std::array<double, kQuantityCount>;

// The reference standard the comparison traces to, entered once and remembered.
struct ReferenceStandard {
    QString name;
    QString serialNumber;
    QString certificateNumber;
    QDate dueDate;
    // Past its due date on the day of the calibration (said plainly, and recorded so).
    bool pastDue = false;
};

// What the instruments are compared with: typed values, or a golden instrument on the line.
struct Reference {
    std::optional<int> station; // none: the typed values below
    QString stationDeviceInfo;  // the reference station's device information
    PerQuantity typed{};
};

// The simple acceptance rule: pass when |error| <= tolerance.
struct DecisionRule {
    PerQuantity tolerances{};
};

// One comparison of one reading after settling: the means over the settling window of the
// reference and of the reading, and their paired difference (reading - reference).
struct Comparison {
    double reference = 0.0;
    double reading = 0.0;
    double error = 0.0;
    Verdict verdict = Verdict::Fail;
    // The reading and the reference settled within the time the procedure allows; otherwise
    // the means are of the last window, and the comparison fails.
    bool settled = true;
};

// What happened to one reading's correction.
struct CorrectionWrite {
    double before = 0.0;            // the correction the instrument had as found
    std::optional<double> proposed; // present + (reference - reading), at the row's resolution
    std::optional<double> written;  // what was sent, once confirmed or not
    bool echoed = false;            // the instrument echoed the write ("无回显" otherwise)
    bool confirmed = false;         // echoed, and a read-back showed the written value
    QString refusal;                // why it was not written (out of range, not confirmed...)
    // The correction as found, written back because the error grew after `written`
    // ("修正值已恢复"), and whether it was echoed and a read-back showed it.
    std::optional<double> restored;
    bool restoreConfirmed = false;
};

struct ReadingResult {
    Quantity quantity = Quantity::Temperature;
    Comparison asFound;
    CorrectionWrite correction;
    std::optional<double> correctionAfter; // the correction as left (read back)
    std::optional<Comparison> asLeft;      // none without adjusting
    // The error grew after its correction (applied the other way, or it did not take): the
    // correction as found is written back and the reading compared once more (asLeft is then
    // the reading as finally left).
    bool errorGrew = false;
};

struct InstrumentResult {
    int station = 0;
    QString deviceInfo; // read by the procedure itself
    QString name;       // the name given in the record, if any
    bool answered = false;
    std::vector<ReadingResult> readings; // one per quantity, in kQuantities order, when answered
    std::optional<double> scalingFactorAsFound;
    std::optional<double> scalingFactorAsLeft;
    // Every reading passes as left (as found when not adjusted), and the instrument answered.
    Verdict verdict = Verdict::Fail;
};

// Why a run ended before its as-left comparison ("已中止"): the operator stopped it, a window
// was closed under it, the port was closed or the line lost, the reference station fell silent,
// a typed reference was implausible, or the command line's tool was ended by a signal.
enum class AbortReason {
    Stopped,
    WindowClosed,
    PortClosed,
    LineLost,
    ReferenceSilent,
    ImplausibleReference,
    Terminated
};
inline constexpr std::array<AbortReason, 7> kAbortReasons = {
    AbortReason::Stopped,   AbortReason::WindowClosed,    AbortReason::PortClosed,
    AbortReason::LineLost,  AbortReason::ReferenceSilent, AbortReason::ImplausibleReference,
    AbortReason::Terminated};

// The word that names an abort's reason in the record and on standard error.
constexpr const char* recordWord(AbortReason reason) {
    switch (reason) {
    case AbortReason::Stopped:
        return "stopped";
    case AbortReason::WindowClosed:
        return "window-closed";
    case AbortReason::PortClosed:
        return "port-closed";
    case AbortReason::LineLost:
        return "line-lost";
    case AbortReason::ReferenceSilent:
        return "reference-silent";
    case AbortReason::ImplausibleReference:
        return "implausible-reference";
    case AbortReason::Terminated:
        return "terminated";
    }
    return "";
}

struct CalibrationRun {
    std::int64_t startedAtMs = 0; // milliseconds since 1970 UTC
    std::int64_t endedAtMs = 0;
    int utcOffsetSeconds = 0;
    QString operatorName;
    QString device; // the port's device path
    int comNumber = 0;
    int baud = 0;
    Reference reference;
    ReferenceStandard standard;
    DecisionRule rule;
    int settleSeconds = 0;
    bool adjusted = false; // false with --no-adjust, or when the operator declined
    std::vector<InstrumentResult> instruments;
    // Ended before its as-left comparison: it holds what it reached (the as-found comparisons
    // that were complete, every correction written) and gets no report number.
    std::optional<AbortReason> aborted;
};

} // namespace kt::calibration
