/*
 * Turns the per-quantity numbers into comma-separated text and back, each number's place being its
 * index.
 */
#include "calibration/per_quantity_text.h"

#include <QStringList>

#include <cmath>

namespace kt::calibration {

std::optional<PerQuantity> parsePerQuantity(const QString& text, double least) {
    const QStringList parts = text.split(u',');
    if (parts.size() != kQuantityCount) {
        return std::nullopt;
    }
    PerQuantity values{};
    for (int i = 0; i < kQuantityCount; ++i) {
        bool ok = false;
        const double value = parts[i].trimmed().toDouble(&ok);
        // isfinite is needed because NaN compares false with `least` and would otherwise get
        // through.
        if (!ok || !std::isfinite(value) || value < least) {
            return std::nullopt;
        }
        values[static_cast<std::size_t>(i)] = value;
    }
    return values;
}

// {0.5, 3.0, 10.0, 1.0} becomes "0.5,3,10,1".
QString perQuantityText(const PerQuantity& values) {
    QStringList parts;
    for (const double value : values) {
        parts << QString::number(value);
    }
    return parts.join(u',');
}

} // namespace kt::calibration
