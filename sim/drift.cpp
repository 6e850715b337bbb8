#include "drift.h"

#include <algorithm>
#include <cmath>

namespace kt::sim {

namespace {

// The approach forgets where it started after this many holds (e^-20 of it is left when the
// hold is as long as the time constant), so a long run costs no more per read than a short one.
constexpr std::int64_t kRememberedHolds = 20;

// A fixed value in [0, 1) for each key.
double unitHash(std::int64_t key, std::uint32_t salt) {
    std::uint64_t x = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ULL + salt;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 29;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 32;
    return static_cast<double>(x >> 11) / static_cast<double>(1ULL << 53);
}

double approach(double from, double target, double seconds, double timeConstant) {
    return target + (from - target) * std::exp(-seconds / timeConstant);
}

} // namespace

double settlingTarget(const SettlingCourse& course, std::int64_t slot) {
    return course.lowestTarget +
           (course.highestTarget - course.lowestTarget) * unitHash(slot, course.salt);
}

double settledValue(const SettlingCourse& course, double seconds) {
    seconds = std::max(0.0, seconds);
    const auto slot = static_cast<std::int64_t>(seconds / course.holdSeconds);
    const std::int64_t firstSlot = std::max<std::int64_t>(0, slot - kRememberedHolds);
    double value = firstSlot == 0 ? course.start : settlingTarget(course, firstSlot - 1);
    for (std::int64_t past = firstSlot; past < slot; ++past) {
        value = approach(value, settlingTarget(course, past), course.holdSeconds,
                         course.timeConstantSeconds);
    }
    return approach(value, settlingTarget(course, slot),
                    seconds - static_cast<double>(slot) * course.holdSeconds,
                    course.timeConstantSeconds);
}

double driftingValue(const SettlingCourse& course, double seconds) {
    const auto millisecond = static_cast<std::int64_t>(std::floor(seconds * 1000.0));
    const double noise = (2.0 * unitHash(millisecond, course.salt ^ 0x5bd1e995U) - 1.0);
    return settledValue(course, seconds) + noise * course.noise;
}

} // namespace kt::sim
