#pragma once

#include <cstdint>

namespace kt::sim {

// One quantity that drifts and settles, as a sensor does after a change: a first-order approach
// to a target that moves to a new value every `holdSeconds`, with a little noise on each read.
// Everything follows from the elapsed time, so that runs are reproducible.
struct SettlingCourse {
    double start;        // the value at 0 s
    double lowestTarget; // the targets are drawn from [lowestTarget, highestTarget]
    double highestTarget;
    double holdSeconds;         // how long each target holds
    double timeConstantSeconds; // the approach covers 63 % of the way in this time
    double noise;               // each read is off by at most this, either way
    std::uint32_t salt;         // keeps the quantities' targets and noise independent
};

// The target of hold `slot` (0 from 0 s to holdSeconds, ...).
double settlingTarget(const SettlingCourse& course, std::int64_t slot);

// The value at `seconds` without the noise.
double settledValue(const SettlingCourse& course, double seconds);

// The value read at `seconds`: the settled value and its noise, fresh every millisecond.
double driftingValue(const SettlingCourse& course, double seconds);

} // namespace kt::sim
