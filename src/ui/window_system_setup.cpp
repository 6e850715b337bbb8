/*
 * Sets two Qt environment variables to 1, keeping a value that is already there, even an empty
 * one.
 */
#include "window_system_setup.h"

#include <QByteArray>
#include <QtGlobal>

namespace kt {

namespace {

void setUnlessSet(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) {
        qputenv(name, QByteArrayLiteral("1"));
    }
}

} // namespace

void prepareWindowSystem() {
    setUnlessSet("QT_XCB_NO_MITSHM");
    setUnlessSet("QT_NO_GLIB");
}

} // namespace kt
