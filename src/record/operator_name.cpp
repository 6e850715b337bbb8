/*
 * Keeps the operator's name in the application's settings and, while none is stored, offers the
 * computer's user name in its place.
 */
#include "record/operator_name.h"

#include <QDir>
#include <QSettings>

namespace kt::record {

namespace {

const QString kOperatorKey = QStringLiteral("record/operator");

QString userName() {
    // The first variable that is not empty wins; without one the last part of the home path
    // serves, so /home/bench gives "bench".
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) {
            return name;
        }
    }
    return QDir::home().dirName();
}

} // namespace

QString operatorName() {
    const QString remembered = enteredOperatorName();
    return remembered.isEmpty() ? userName() : remembered;
}

QString enteredOperatorName() {
    return QSettings().value(kOperatorKey).toString();
}

void rememberOperatorName(const QString& name) {
    QSettings().setValue(kOperatorKey, name.trimmed());
}

} // namespace kt::record
