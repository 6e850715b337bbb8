#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The value below which `share` of `times` lie (nearest rank); `times` not empty.
inline double percentile(std::vector<double> times, double share) {
    std::sort(times.begin(), times.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(times.size())));
    return times[std::clamp<std::size_t>(rank, 1, times.size()) - 1];
}
