#include "tool_settings.h"

#include <QCoreApplication>
#include <QSettings>

namespace kt {

namespace {

const QString kOrganisation = QStringLiteral("KT4400R");
const QString kApplication = QStringLiteral("kt4400r-tool");
// Qt's name for the organisation when a program names none, as earlier versions did.
const QString kEarlierOrganisation = QStringLiteral("Unknown Organization");

} // namespace

void nameToolSettings() {
    QCoreApplication::setOrganizationName(kOrganisation);
    QCoreApplication::setApplicationName(kApplication);
    QSettings settings;
    if (!settings.allKeys().isEmpty()) {
        return;
    }
    const QSettings earlier(kEarlierOrganisation, kApplication);
    for (const QString& key : earlier.allKeys()) {
        settings.setValue(key, earlier.value(key));
    }
}

} // namespace kt
