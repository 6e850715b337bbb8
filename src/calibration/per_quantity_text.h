#pragma once

#include "calibration/calibration_run.h"

#include <QString>

#include <optional>

namespace kt::calibration {

// "T,H,L,M": four numbers, none below `least`.
std::optional<PerQuantity> parsePerQuantity(const QString& text, double least);

// The same four numbers as parsePerQuantity reads them, shortest form.
QString perQuantityText(const PerQuantity& values);

} // namespace kt::calibration
