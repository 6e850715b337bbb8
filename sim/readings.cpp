/*
 * Turns elapsed time into the four sensor quantities, in three styles: a sine with small
 * random-looking steps, a course that settles, and a held set point with a slight wobble. The
 * public functions convert the duration to seconds and evaluate one constant parameter set per
 * quantity. No state is kept here between calls, so the first and the last style depend on the
 * time alone and may be asked for in any order.
 */
#include "readings.h"

#include "drift.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kt::sim {

namespace {

constexpr double kStepSeconds = 5.0;

struct Drift {
    double centre;
    double swing; // amplitude of the sine
    double periodSeconds;
    double phase;
    int stepSize;       // the steps stay within ±stepSize
    std::uint32_t salt; // keeps the quantities' steps independent
};

// A fixed pseudo-random value in -range..range for each step slot.
int stepOffset(std::int64_t slot, std::uint32_t salt, int range) {
    // Unsigned arithmetic lets the products wrap without undefined behaviour. Without the salt,
    // slot 0 would leave x at 0 and put each quantity at its lowest step.
    std::uint64_t x = static_cast<std::uint64_t>(slot) * 0x9E3779B97F4A7C15ULL + salt;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 29;
    // With a range of 12 the remainder is 0..24, which gives -12..12.
    return static_cast<int>(x % static_cast<std::uint64_t>(2 * range + 1)) - range;
}

// Adds the sine, rounded to whole units, and the step of the current 5-second slot. For
// kTemperature at 225 s, a quarter of its 900 s period, the sine is at its peak: 2500 + 180 =
// 2680, plus the step of slot 45, so 2668..2692.
int value(const Drift& drift, double seconds, int low, int high) {
    const double wave =
        drift.swing *
        std::sin(2.0 * std::numbers::pi * seconds / drift.periodSeconds + drift.phase);
    const auto slot = static_cast<std::int64_t>(seconds / kStepSeconds);
    const int raw = static_cast<int>(std::lround(drift.centre + wave)) +
                    stepOffset(slot, drift.salt, drift.stepSize);
    return std::clamp(raw, low, high);
}

constexpr Drift kTemperature{2500, 180, 900, 0.0, 12, 1};
constexpr Drift kHumidity{5000, 600, 1300, 1.0, 30, 2};
constexpr Drift kIlluminance{350, 120, 700, 2.0, 6, 3};
constexpr Drift kMoisture{3000, 250, 2000, 3.0, 10, 4};

constexpr SettlingCourse kSettlingTemperature{2500, 2000, 3000, 30, 6, 3, 11};
constexpr SettlingCourse kSettlingHumidity{5000, 4000, 6500, 45, 10, 8, 12};
constexpr SettlingCourse kSettlingIlluminance{350, 200, 600, 20, 3, 2, 13};
constexpr SettlingCourse kSettlingMoisture{3000, 2500, 3500, 60, 15, 4, 14};

int settlingValue(const SettlingCourse& course, double seconds, int low, int high) {
    return std::clamp(static_cast<int>(std::lround(driftingValue(course, seconds))), low, high);
}

// A set point held with a sine wobble of `swing` over `periodSeconds`.
struct HeldSetPoint {
    int setPoint;
    double swing;
    double periodSeconds;
    double phase;
};

// No clamp here: the result stays within setPoint ± swing, so the constants below must keep that
// inside the ranges of Readings. kChamberTemperature moves between 2492 and 2508, and reaches 2508
// at 150 s, a quarter of its period.
int heldValue(const HeldSetPoint& held, double seconds) {
    return static_cast<int>(std::lround(
        held.setPoint +
        held.swing * std::sin(2.0 * std::numbers::pi * seconds / held.periodSeconds + held.phase)));
}

constexpr HeldSetPoint kChamberTemperature{2500, 8, 600, 0.0};
constexpr HeldSetPoint kChamberHumidity{5000, 40, 900, 1.0};
constexpr HeldSetPoint kChamberIlluminance{500, 2, 300, 2.0};
constexpr HeldSetPoint kChamberMoisture{3000, 10, 1200, 3.0};

} // namespace

Readings readingsAt(std::chrono::steady_clock::duration sinceStart) {
    const double seconds = std::chrono::duration<double>(sinceStart).count();
    return {
        .temperatureCenti = value(kTemperature, seconds, -4000, 8000),
        .humidityCenti = value(kHumidity, seconds, 0, 10000),
        .illuminanceLux = value(kIlluminance, seconds, 0, 65534),
        .moistureCenti = value(kMoisture, seconds, 0, 10000),
    };
}

Readings settlingReadingsAt(std::chrono::steady_clock::duration sinceStart) {
    const double seconds = std::chrono::duration<double>(sinceStart).count();
    return {
        .temperatureCenti = settlingValue(kSettlingTemperature, seconds, -4000, 8000),
        .humidityCenti = settlingValue(kSettlingHumidity, seconds, 0, 10000),
        .illuminanceLux = settlingValue(kSettlingIlluminance, seconds, 0, 65534),
        .moistureCenti = settlingValue(kSettlingMoisture, seconds, 0, 10000),
    };
}

Readings chamberReadingsAt(std::chrono::steady_clock::duration sinceStart) {
    const double seconds = std::chrono::duration<double>(sinceStart).count();
    return {
        .temperatureCenti = heldValue(kChamberTemperature, seconds),
        .humidityCenti = heldValue(kChamberHumidity, seconds),
        .illuminanceLux = heldValue(kChamberIlluminance, seconds),
        .moistureCenti = heldValue(kChamberMoisture, seconds),
    };
}

} // namespace kt::sim
