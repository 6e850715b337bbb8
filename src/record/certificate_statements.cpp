/*
 * Builds the certificate's sentences from a calibration run, its verdict and its acceptance rule.
 * Each function picks a source text, looks up its translation at the time of the call and then
 * fills in the numbered places. traceabilityStatement and conclusionText ask the same traceability
 * question, so a run without a traceability sentence also gets no verdict. Nothing is kept between
 * calls.
 */
#include "record/certificate_statements.h"

#include "calibration/traceability.h"

#include <QCoreApplication>

namespace kt::record {

namespace {

using calibration::Acceptance;
using calibration::Verdict;

// The context has to be the one named in the QT_TRANSLATE_NOOP marks: the texts are collected
// under that name and looked up under this one. Without a match the source text itself is
// returned.
QString translated(const char* text) {
    return QCoreApplication::translate("kt::record::Certificate", text);
}

} // namespace

QString verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "合格"));
    case Verdict::ConditionalPass:
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "有条件合格"));
    case Verdict::ConditionalFail:
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "有条件不合格"));
    // Leaves the switch for the return below it, which also answers for a value outside the
    // enumeration: an unknown verdict reads as a fail, never as a pass.
    case Verdict::Fail:
        break;
    case Verdict::NoData:
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "无数据"));
    }
    return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "不合格"));
}

QString ruleStatement(Acceptance acceptance) {
    if (acceptance == Acceptance::Simple) {
        return translated(QT_TRANSLATE_NOOP(
            "kt::record::Certificate",
            "判定规则：简单接受规则，|误差| ≤ 允许误差 判为合格，否则判为不合格（误差 = 示值 − "
            "标准值；ILAC-G8:09/2019 第 4.2.1 条），保护带 w = 0。误差接近允许误差时，判定错误"
            "的风险最高可达 50 %。"));
    }
    // Reached for any rule but the simple one. With a tolerance of 0.5 and U = 0.2, an error of
    // 0.3 passes, 0.4 passes conditionally, 0.6 fails conditionally and 0.8 fails.
    return translated(QT_TRANSLATE_NOOP(
        "kt::record::Certificate",
        "判定规则：保护带接受规则（ILAC-G8:09/2019 第 4.2.2 条），保护带 w = U（k = 2，约 95 "
        "%）：|误差| ≤ 允许误差 − U 判为合格，|误差| > 允许误差 + U 判为不合格，其间 |误差| ≤ "
        "允许误差 判为有条件合格，否则判为有条件不合格（误差 = 示值 − 标准值）。判为合格时误接受"
        "的风险、判为不合格时误拒绝的风险均不大于约 2.5 %；有条件的判定风险最高可达 50 %。"));
}

QString traceabilityStatement(const calibration::CalibrationRun& run) {
    if (!calibration::traceabilityOf(run).traceable()) {
        return {};
    }
    const auto& reference = run.reference;
    // A run against a reference station traces through that station's own calibration report; any
    // other run traces through its standard.
    if (reference.station) {
        const auto& own = *reference.stationCalibration;
        // The texts go into one arg() call, which fills all places in a single pass, so a percent
        // sign and digit inside a serial number is not taken for a place.
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                            "本次校准结果经参考仪表（编号 %1，校准证书 %2，"
                                            "校准日期 %3）溯源。"))
            .arg(reference.stationSerial, own.reportNumber, own.date.toString(Qt::ISODate));
    }
    const auto& standard = run.standard;
    return translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                        "本次校准结果经标准器 %1（编号 %2，证书 %3，有效期至 "
                                        "%4）溯源。"))
        .arg(standard.name, standard.serialNumber, standard.certificateNumber,
             standard.dueDate.toString(Qt::ISODate));
}

QString conclusionText(const calibration::CalibrationRun& run, Verdict verdict) {
    if (!calibration::traceabilityOf(run).traceable()) {
        return translated(
            QT_TRANSLATE_NOOP("kt::record::Certificate", "结果不可溯源，不作符合性判定"));
    }
    return verdictText(verdict);
}

QString methodStatement(const calibration::CalibrationRun& run, int pairs) {
    // Each arg() fills the lowest place number left, so the order matters: first the seconds into
    // %1, then the pairs into %2.
    return translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                        "KT4400R 示值比较法 KT-CAL-01 第 2 版：仪表与参考同处"
                                        "恒温恒湿箱，读数在 %1 s 的窗口内稳定后，取窗口内 %2 "
                                        "对同一轮询周期读取的示值与参考值之差的平均值为误差。"))
        .arg(run.settleSeconds)
        .arg(pairs);
}

QStringList fixedStatements() {
    return {
        translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "本证书结果仅对所校准的仪表有效")),
        translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                     "未经本实验室书面批准，不得部分复制本证书"))};
}

} // namespace kt::record
