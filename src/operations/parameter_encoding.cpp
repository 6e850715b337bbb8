/*
 * Turns a typed calibration value into two-byte register form by the write rule of its row in the
 * register table, and refuses with nullopt what cannot be written.
 */
#include "parameter_encoding.h"

#include "core/number_rules.h"
#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"

#include <cmath>
#include <limits>

namespace kt {

std::optional<std::uint16_t> encodeParameter(int index, double typed) {
    if (index < 0 || index >= protocol::kParameterCount) {
        return std::nullopt;
    }
    // This precedes the cast because converting a double beyond float's range is undefined.
    if (!std::isfinite(typed) || std::fabs(typed) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    const auto x = static_cast<float>(typed);
    float v = 0.0F;
    switch (*registerRow(protocol::kFirstParameterRow + index).write) {
    case WriteEncoding::Whole:
        v = x;
        if (v < 0.0F) {
            v += 65535.0F;
        }
        break;
    case WriteEncoding::TenThousandthsCapped:
        v = x * 10000.0F;
        if (v > 60000.0F) {
            v = 60000.0F;
        }
        break;
    case WriteEncoding::Hundredths:
        v = x * 100.0F;
        // An offset of -1.50 becomes -150 and is written as 65385.
        if (v < 0.0F) {
            v += 65535.0F;
        }
        break;
    }
    if (v < 0.0F) {
        v += 65536.0F;
    }
    const double whole = rules::nearestEven(static_cast<double>(v));
    // An offset of 700 gives 70000 and is refused here instead of being cut to 16 bits.
    if (!(whole >= 0.0 && whole <= 65535.0)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(whole);
}

} // namespace kt
