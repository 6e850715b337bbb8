/*
 * Keeps the laboratory's entries in QSettings under one group, through pairs of functions that
 * read and write the same keys. Each call opens its own QSettings, so the application's
 * organisation and name must be set before the first one. Absent or unusable entries read as
 * defaults, not as errors.
 */
#include "calibration/remembered_laboratory.h"

#include "calibration/per_quantity_text.h"

#include <QSettings>

namespace kt::calibration {

namespace {

const QString kGroup = QStringLiteral("calibration");
const QString kName = QStringLiteral("laboratoryName");
const QString kAddress = QStringLiteral("laboratoryAddress");
const QString kAuthoriser = QStringLiteral("authoriser");
const QString kInterval = QStringLiteral("calibrationIntervalMonths");
const QString kNonUniformity = QStringLiteral("chamberNonUniformity");
const QString kStability = QStringLiteral("chamberStability");
const QString kAcceptance = QStringLiteral("decisionRule");

// Expects the group to be open already. One bad number discards all four: "0.1,x,0,0" reads as
// zeros.
PerQuantity figures(const QSettings& settings, const QString& key) {
    return parsePerQuantity(settings.value(key).toString(), 0.0).value_or(PerQuantity{});
}

} // namespace

CertificateDetails rememberedLaboratory() {
    QSettings settings;
    settings.beginGroup(kGroup);
    CertificateDetails details;
    details.laboratoryName = settings.value(kName).toString();
    details.laboratoryAddress = settings.value(kAddress).toString();
    details.authoriser = settings.value(kAuthoriser).toString();
    const int months = settings.value(kInterval).toInt();
    // toInt gives 0 for an absent or unreadable entry; the interval then keeps the value
    // CertificateDetails starts with.
    if (months > 0) {
        details.calibrationIntervalMonths = months;
    }
    return details;
}

// Stores these four fields only; anything else in `details` is not kept.
void rememberLaboratory(const CertificateDetails& details) {
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kName, details.laboratoryName);
    settings.setValue(kAddress, details.laboratoryAddress);
    settings.setValue(kAuthoriser, details.authoriser);
    settings.setValue(kInterval, details.calibrationIntervalMonths);
}

ChamberFigures rememberedChamber() {
    QSettings settings;
    settings.beginGroup(kGroup);
    return {figures(settings, kNonUniformity), figures(settings, kStability)};
}

void rememberChamber(const ChamberFigures& chamber) {
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kNonUniformity, perQuantityText(chamber.nonUniformity));
    settings.setValue(kStability, perQuantityText(chamber.stability));
}

Acceptance rememberedAcceptance() {
    QSettings settings;
    settings.beginGroup(kGroup);
    return acceptanceNamed(settings.value(kAcceptance).toString()).value_or(Acceptance::Simple);
}

void rememberAcceptance(Acceptance acceptance) {
    QSettings settings;
    settings.beginGroup(kGroup);
    // The word must be one acceptanceNamed reads back, or the next reading falls back to simple
    // acceptance.
    settings.setValue(kAcceptance, QString::fromLatin1(csvWord(acceptance)));
}

} // namespace kt::calibration
