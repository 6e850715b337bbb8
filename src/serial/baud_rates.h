#pragma once

#include <array>

namespace kt {

// The line speeds that the baud list offers, in its order, and the one startup selects.
inline constexpr std::array<int, 5> kBaudRates{2400, 4800, 9600, 19200, 38400};
inline constexpr int kDefaultBaudRate = 9600;

} // namespace kt
