#pragma once

// Whether a reading has settled: over the settling window its values stay within a small part
// of its tolerance, and their trend would not carry it further than another small part over
// the window's length. No widgets, no line.

#include <chrono>
#include <cstdint>
#include <span>

namespace kt::calibration {

inline constexpr std::chrono::seconds kDefaultSettleWindow{10};

// One reading's value at a moment, in milliseconds on any clock.
struct Sample {
    std::int64_t atMs = 0;
    double value = 0.0;
};

struct SettlingFigures {
    double spread = 0.0;         // the highest value less the lowest
    double slopePerSecond = 0.0; // the least-squares slope
};

// What a settled reading's figures stay within: spread <= tolerance / 2 and |slope| x window <=
// tolerance / 4. Half the tolerance leaves the other half for the error itself; a quarter for
// the trend keeps what a steady drift adds across the window below what the spread allows.
struct SettlingLimits {
    double spread = 0.0;
    double slopePerSecond = 0.0;
};
SettlingLimits settlingLimits(double tolerance, std::chrono::milliseconds window);

// The figures of at least two samples (spread and slope zero with fewer).
SettlingFigures settlingFigures(std::span<const Sample> samples);

// Settled: the figures of at least two samples within their limits.
bool isSettled(std::span<const Sample> samples, double tolerance, std::chrono::milliseconds window);

} // namespace kt::calibration
