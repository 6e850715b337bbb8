/*
 * Stores the reference standard's fields in QSettings and rebuilds the standard from them. Whether
 * it is past due is not stored but worked out against the caller's date at each reading.
 */
#include "remembered_standard.h"

#include "calibration/per_quantity_text.h"

#include <QSettings>

namespace kt::calibration {

namespace {

const QString kGroup = QStringLiteral("calibration");

} // namespace

ReferenceStandard rememberedStandard(const QDate& today) {
    QSettings settings;
    settings.beginGroup(kGroup);
    ReferenceStandard standard;
    standard.name = settings.value(QStringLiteral("standardName")).toString();
    standard.serialNumber = settings.value(QStringLiteral("standardSerial")).toString();
    standard.certificateNumber = settings.value(QStringLiteral("standardCertificate")).toString();
    standard.dueDate = settings.value(QStringLiteral("standardDue")).toDate();
    // A standard due today is not yet past due, nor is one without a date.
    standard.pastDue = standard.dueDate.isValid() && standard.dueDate < today;
    standard.uncertainty =
        parsePerQuantity(settings.value(QStringLiteral("standardUncertainty")).toString(), 0.0);
    const double coverage = settings.value(QStringLiteral("standardCoverage")).toDouble();
    // An absent or unreadable entry reads as 0 and leaves the factor ReferenceStandard starts
    // with.
    if (coverage > 0.0) {
        standard.coverageFactor = coverage;
    }
    return standard;
}

void rememberStandard(const ReferenceStandard& standard) {
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("standardName"), standard.name);
    settings.setValue(QStringLiteral("standardSerial"), standard.serialNumber);
    settings.setValue(QStringLiteral("standardCertificate"), standard.certificateNumber);
    settings.setValue(QStringLiteral("standardDue"),
                      standard.dueDate.isValid() ? QVariant(standard.dueDate) : QVariant());
    // Without an uncertainty the text written is one parsePerQuantity refuses, so it reads back as
    // none, not as four zeros.
    settings.setValue(QStringLiteral("standardUncertainty"),
                      standard.uncertainty ? perQuantityText(*standard.uncertainty) : QString());
    settings.setValue(QStringLiteral("standardCoverage"), standard.coverageFactor);
}

} // namespace kt::calibration
