/*
 * Keeps the server's URI and the bench's name in QSettings, trimming both as they are written.
 */
#include "record/sharing_choice.h"

#include "record/bench_identity.h"

#include <QSettings>

namespace kt::record {

namespace {

const QString kServerKey = QStringLiteral("record/server");
const QString kBenchKey = QStringLiteral("record/bench");

} // namespace

SharingChoice rememberedSharing() {
    const QSettings settings;
    // The default name is used only while no name has been stored.
    return {settings.value(kServerKey).toString(),
            settings.value(kBenchKey, defaultBenchName()).toString()};
}

void rememberSharing(const SharingChoice& choice) {
    QSettings settings;
    settings.setValue(kServerKey, choice.uri.trimmed());
    settings.setValue(kBenchKey, choice.benchName.trimmed());
}

} // namespace kt::record
