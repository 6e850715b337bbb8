#include "remembered_standard.h"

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
    standard.pastDue = standard.dueDate.isValid() && standard.dueDate < today;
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
}

} // namespace kt::calibration
