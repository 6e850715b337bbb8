#include "settling.h"

#include <algorithm>
#include <cmath>

namespace kt::calibration {

namespace {

// Values carry two decimals at most; a difference of them is off by far less than this.
constexpr double kRoundingSlack = 1e-9;

} // namespace

SettlingFigures settlingFigures(std::span<const Sample> samples) {
    if (samples.size() < 2) {
        return {};
    }
    const auto [lowest, highest] =
        std::minmax_element(samples.begin(), samples.end(),
                            [](const Sample& a, const Sample& b) { return a.value < b.value; });
    // Times from the first sample, in seconds, so that the sums stay small.
    const std::int64_t origin = samples.front().atMs;
    double meanTime = 0.0;
    double meanValue = 0.0;
    for (const Sample& sample : samples) {
        meanTime += static_cast<double>(sample.atMs - origin) / 1000.0;
        meanValue += sample.value;
    }
    const auto count = static_cast<double>(samples.size());
    meanTime /= count;
    meanValue /= count;
    double covariance = 0.0;
    double variance = 0.0;
    for (const Sample& sample : samples) {
        const double t = static_cast<double>(sample.atMs - origin) / 1000.0 - meanTime;
        covariance += t * (sample.value - meanValue);
        variance += t * t;
    }
    return {highest->value - lowest->value, variance > 0.0 ? covariance / variance : 0.0};
}

SettlingLimits settlingLimits(double tolerance, std::chrono::milliseconds window) {
    const double windowSeconds = std::chrono::duration<double>(window).count();
    return {tolerance / 2.0, tolerance / 4.0 / windowSeconds};
}

bool isSettled(std::span<const Sample> samples, double tolerance,
               std::chrono::milliseconds window) {
    if (samples.size() < 2) {
        return false;
    }
    const SettlingFigures figures = settlingFigures(samples);
    const SettlingLimits limits = settlingLimits(tolerance, window);
    const double windowSeconds = std::chrono::duration<double>(window).count();
    // Compared as the slope's travel across the window, where the rounding slack is meant.
    return figures.spread <= limits.spread + kRoundingSlack &&
           std::fabs(figures.slopePerSecond) * windowSeconds <=
               limits.slopePerSecond * windowSeconds + kRoundingSlack;
}

} // namespace kt::calibration
