/*
 * Lists what keeps a run's results from being traceable, by one of two routes: a reference station
 * is judged by its own calibration, a typed standard by its entries. A separate date check tells
 * whether a calibration still holds.
 */
#include "calibration/traceability.h"

#include <QCoreApplication>

namespace kt::calibration {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("kt::calibration", text);
}

} // namespace

Traceability traceabilityOf(const CalibrationRun& run) {
    Traceability traceability;
    QStringList& gaps = traceability.gaps;
    // With a station as reference the typed standard is not looked at, so its empty fields raise
    // no gap.
    if (run.reference.station) {
        if (!run.reference.stationCalibration) {
            gaps << translated(
                QT_TRANSLATE_NOOP("kt::calibration", "参考仪表无有效校准，结果不可溯源"));
        }
        return traceability;
    }
    const ReferenceStandard& standard = run.standard;
    if (standard.name.isEmpty()) {
        gaps << translated(QT_TRANSLATE_NOOP("kt::calibration", "未填写标准器名称"));
    }
    if (standard.serialNumber.isEmpty()) {
        gaps << translated(QT_TRANSLATE_NOOP("kt::calibration", "未填写标准器编号"));
    }
    if (standard.certificateNumber.isEmpty()) {
        gaps << translated(QT_TRANSLATE_NOOP("kt::calibration", "未填写标准器证书编号"));
    }
    if (!standard.dueDate.isValid()) {
        gaps << translated(QT_TRANSLATE_NOOP("kt::calibration", "未填写标准器有效期"));
    } else if (standard.pastDue) {
        gaps << translated(QT_TRANSLATE_NOOP("kt::calibration", "标准器已过有效期"));
    }
    if (!standard.uncertainty) {
        gaps << translated(QT_TRANSLATE_NOOP("kt::calibration", "未填写标准器不确定度"));
    }
    return traceability;
}

bool withinInterval(const QDate& calibrated, int months, const QDate& day) {
    // Both end days count. addMonths stops at a month's last day: 31 January plus one month is the
    // end of February.
    return calibrated.isValid() && day >= calibrated && day <= calibrated.addMonths(months);
}

} // namespace kt::calibration
