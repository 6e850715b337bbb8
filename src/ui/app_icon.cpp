/*
 * Builds a new QIcon from the embedded resource on each call.
 */
#include "app_icon.h"

namespace kt {

QIcon appIcon() {
    return QIcon(QStringLiteral(":/icons/kt4400r-tool.png"));
}

} // namespace kt
