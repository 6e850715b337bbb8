#pragma once

#include "trend/column_reduction.h"
#include "trend/series_store.h"

namespace kt::trend {

// The figures of one series over a span of reads; NaN where they are not defined (no value in
// the span; one value for the deviation and the slope).
struct SpanStatistics {
    std::size_t count = 0; // reads with a value
    double last = 0;
    double minimum = 0;
    double maximum = 0;
    double mean = 0;
    double standardDeviation = 0; // of the sample (n - 1)
    double slopePerMinute = 0;    // least-squares line through the values over time
    // Part of the span is reduced: its blocks whose first read is in the span count whole.
    bool reduced = false;
};

// The figures of `series` over the reads in `span`. O(log n + blocks + held reads /
// SeriesStore::kSumsBlock).
SpanStatistics spanStatistics(const SeriesStore& store, int series, TimeSpan span);

} // namespace kt::trend
