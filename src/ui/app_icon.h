#pragma once

#include <QIcon>

namespace kt {

// The 32 x 32 program icon, icons/kt4400r-tool.png compiled in: a red-orange disc crossed by a
// curved white band, on white.
QIcon appIcon();

} // namespace kt
