#pragma once

#include "controller/form_view.h"

#include <QImage>

namespace kt {

// The 16 x 16 picture of one lamp of the connection indicator.
QImage lampPicture(Lamp lamp);

} // namespace kt
