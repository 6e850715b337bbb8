#include "window_system_setup.h"

#include <QByteArray>
#include <QtGlobal>

namespace kt {

void prepareWindowSystem() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    }
}

} // namespace kt
