#pragma once

#include <algorithm>
#include <chrono>

namespace kt::sim {

// One character on the line: start bit, eight data bits, stop bit.
constexpr std::chrono::microseconds characterTime(unsigned baud) {
    return std::chrono::microseconds(10'000'000 / baud);
}

// A pause longer than 3.5 characters ends a frame. From about 19200 baud on that would be under
// 2 ms, which poll() and a loaded machine cannot time reliably, so 2 ms is the floor.
constexpr std::chrono::microseconds frameSilence(unsigned baud) {
    return std::max(characterTime(baud) * 7 / 2, std::chrono::microseconds(2000));
}

} // namespace kt::sim
