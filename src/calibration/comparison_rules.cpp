/*
 * Turns paired readings into averaged comparisons, verdicts, proposed corrections and the
 * operator's texts. The judgements work on whole steps of the reading's last decimal, taken from
 * the register table, so a verdict agrees with the figures as printed. An as-found comparison
 * feeds the proposal; once a correction is written and compared again, the growth check and the
 * as-left verdict use both comparisons and the read-back flags. Nothing here keeps state between
 * calls.
 */
#include "comparison_rules.h"

#include "core/number_rules.h"
#include "operations/register_table.h"

#include <QCoreApplication>

#include <cmath>

namespace kt::calibration {

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below; otherwise the lookup finds
// no translation and returns the source text.
QString translated(const char* text) {
    return QCoreApplication::translate("kt::calibration", text);
}

int decimalsOf(Quantity quantity) {
    return registerRow(readingRow(quantity)).decimals;
}

// The value in units of the reading's last decimal.
std::int64_t steps(Quantity quantity, double value) {
    // Rounding absorbs binary fractions: with one decimal, 0.3 / 0.1 falls just under 3 and still
    // gives 3 steps, where truncation would give 2.
    return std::llround(value / resolution(quantity));
}

} // namespace

double resolution(Quantity quantity) {
    return std::pow(10.0, -decimalsOf(quantity));
}

Comparison compare(Quantity quantity, std::span<const Pair> pairs, double tolerance) {
    Comparison comparison;
    // Returning here also keeps the averages below from dividing by zero.
    if (pairs.empty()) {
        comparison.verdict = Verdict::NoData;
        return comparison;
    }
    for (const Pair& pair : pairs) {
        comparison.reading += pair.reading;
        comparison.reference += pair.reference;
        comparison.error += pair.reading - pair.reference;
    }
    const auto count = static_cast<double>(pairs.size());
    comparison.reading /= count;
    comparison.reference /= count;
    comparison.error /= count;
    // The mean is judged, not the single pairs: errors of 0.2 and 0.6 average 0.4 and pass a
    // tolerance of 0.5.
    comparison.verdict = verdictFor(quantity, comparison.error, tolerance);
    return comparison;
}

Verdict verdictFor(Quantity quantity, double error, double tolerance) {
    // The limit itself passes. With one decimal and a tolerance of 0.3, an error of 0.34 is 3
    // steps and passes; 0.36 is 4 and fails.
    return std::llabs(steps(quantity, error)) <= steps(quantity, tolerance) ? Verdict::Pass
                                                                            : Verdict::Fail;
}

Proposal proposeCorrection(Quantity quantity, double present, const Comparison& asFound) {
    // Subtracts the error from the correction already in force, then rounds to a step: 0.5 present
    // and 0.34 error give 0.16, proposed as 0.2.
    const double value =
        static_cast<double>(steps(quantity, present - asFound.error)) * resolution(quantity);
    const int row = correctionRow(quantity);
    if (!registerRow(row).range->contains(value)) {
        return {std::nullopt,
                translated(QT_TRANSLATE_NOOP("kt::calibration", "校准值 %1 超出范围（%2），未写入"))
                    .arg(valueText(quantity, value), registerNote(row))};
    }
    return {value, {}};
}

bool errorGrew(Quantity quantity, const Comparison& asFound, const Comparison& asLeft) {
    // Magnitudes are compared, with one step of slack: from 3 steps, 4 is not growth but 5 is, and
    // +3 turning into -3 is not.
    return std::llabs(steps(quantity, asLeft.error)) >
           std::llabs(steps(quantity, asFound.error)) + 1;
}

Verdict asLeftVerdict(const ReadingResult& result, double tolerance) {
    const CorrectionWrite& correction = result.correction;
    // Tested first, so that an empty comparison is not reported as a failure by the checks below.
    if (result.asLeft && result.asLeft->verdict == Verdict::NoData) {
        return Verdict::NoData;
    }
    if (!result.asLeft || !result.asLeft->settled || (result.errorGrew && !correction.restored)) {
        return Verdict::Fail;
    }
    // The correction the instrument was left with must be the one a read-back showed.
    if (correction.restored ? !correction.restoreConfirmed
                            : (correction.written && !correction.confirmed)) {
        return Verdict::Fail;
    }
    return verdictFor(result.quantity, result.asLeft->error, tolerance);
}

QStringList readingNotes(const ReadingResult& result) {
    QStringList notes;
    if (!result.asFound.settled || (result.asLeft && !result.asLeft->settled)) {
        notes << translated(QT_TRANSLATE_NOOP("kt::calibration", "读数在限定时间内未稳定，不合格"));
    }
    if (!result.correction.refusal.isEmpty()) {
        notes << result.correction.refusal;
    }
    // A restored correction replaces the growth note, since the as-left error no longer belongs to
    // the value first written.
    if (const auto& restored = result.correction.restored) {
        notes << translated(
                     QT_TRANSLATE_NOOP("kt::calibration", "写入 %1 后误差变大，修正值已恢复为 %2"))
                     .arg(valueText(result.quantity, result.correction.written.value_or(0.0)),
                          valueText(result.quantity, *restored));
        if (!result.correction.restoreConfirmed) {
            notes << translated(QT_TRANSLATE_NOOP("kt::calibration", "恢复后读回不符"));
        }
    } else if (result.errorGrew && result.asLeft) {
        notes << translated(
                     QT_TRANSLATE_NOOP("kt::calibration", "校准后误差变大（%1 → %2），不合格"))
                     .arg(valueText(result.quantity, result.asFound.error),
                          valueText(result.quantity, result.asLeft->error));
    }
    return notes;
}

QString valueText(Quantity quantity, double value) {
    return rules::decimalText(steps(quantity, value), decimalsOf(quantity));
}

QString abortText(AbortReason reason) {
    switch (reason) {
    case AbortReason::Stopped:
        return translated(QT_TRANSLATE_NOOP("kt::calibration", "已中止：操作员停止"));
    case AbortReason::WindowClosed:
        return translated(QT_TRANSLATE_NOOP("kt::calibration", "已中止：窗口已关闭"));
    case AbortReason::PortClosed:
        return translated(QT_TRANSLATE_NOOP("kt::calibration", "已中止：串口已关闭"));
    case AbortReason::LineLost:
        return translated(QT_TRANSLATE_NOOP("kt::calibration", "已中止：串口连接已断开"));
    case AbortReason::ReferenceSilent:
        return translated(QT_TRANSLATE_NOOP("kt::calibration", "已中止：参考站无应答"));
    case AbortReason::ImplausibleReference:
        return translated(QT_TRANSLATE_NOOP("kt::calibration", "已中止：参考值不合理"));
    case AbortReason::Terminated:
        return translated(QT_TRANSLATE_NOOP("kt::calibration", "已中止：程序被终止"));
    }
    return {};
}

} // namespace kt::calibration
