#pragma once

#include <chrono>

namespace kt::sim {

// What the sensors measure, in the units the registers carry.
struct Readings {
    int temperatureCenti = 0; // °C × 100, may be negative
    int humidityCenti = 0;    // %RH × 100, 0..10000
    int illuminanceLux = 0;   // 0..65534
    int moistureCenti = 0;    // % × 100, 0..10000
};

// Slow sine drift plus small steps that change every few seconds: plausible to watch, and the
// same for the same elapsed time so that runs are reproducible.
Readings readingsAt(std::chrono::steady_clock::duration sinceStart);

// With --drift: each quantity settles towards a new target every 20 to 60 seconds, with a
// little noise, as after an adjustment (see drift.h).
Readings settlingReadingsAt(std::chrono::steady_clock::duration sinceStart);

// With --chamber: the climate chamber holds its set points (25.00 ℃, 50.00 %Rh, 500 Lux,
// 30.00 %) with a slow wobble well inside an instrument's tolerance, so that instruments read
// one after the other in a poll cycle see the same environment to their resolution.
Readings chamberReadingsAt(std::chrono::steady_clock::duration sinceStart);

} // namespace kt::sim
