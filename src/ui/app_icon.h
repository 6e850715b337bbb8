#pragma once

#include <QIcon>
#include <QImage>

namespace kt {

// The 32 x 32 program icon: a red-orange disc crossed by a curved white band, on white.
QImage appIconImage();
QIcon appIcon();

} // namespace kt
