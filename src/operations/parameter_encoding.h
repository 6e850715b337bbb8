#pragma once

#include <cstdint>
#include <optional>

namespace kt {

// The register value that parameter `index` (0 to 4) is written as, computed in 32-bit floats
// as the instrument expects: offsets scaled (x100, or none for the illuminance offset) with
// 65535 added when negative; the scaling factor x10000 capped at 60000; then 65536 added to
// anything still negative; rounded to the nearest whole number, ties to even.
// nullopt when the result does not fit two bytes or the value is not a finite 32-bit float.
std::optional<std::uint16_t> encodeParameter(int index, double typed);

} // namespace kt
