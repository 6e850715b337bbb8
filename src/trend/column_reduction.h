#pragma once

#include "trend/series_store.h"

#include <vector>

namespace kt::trend {

// A span of time, [from, to) in milliseconds since the epoch.
struct TimeSpan {
    TimeMs from = 0;
    TimeMs to = 0;

    TimeMs length() const { return to - from; }
};

// A point to draw: seconds since the epoch (the plot's time axis), and the value or NaN, where
// the line breaks.
struct PlotPoint {
    double seconds = 0;
    double value = 0;
};

// The pixel columns of a span: column c covers [columnStart(c), columnStart(c + 1)) and holds
// the reduced blocks [firstBlock[c], firstBlock[c + 1]) (those whose first read is in it) and
// the held reads [firstRead[c], firstRead[c + 1]). The same for every series, so found once per
// redraw, O(columns log n).
struct Columns {
    TimeSpan span;
    int count = 0;
    std::vector<std::size_t> firstBlock; // count + 1 entries
    std::vector<std::size_t> firstRead;  // count + 1 entries

    TimeMs columnStart(int column) const { return span.from + span.length() * column / count; }
    // Whether a column's figures come from reduced blocks.
    bool reduced() const { return count > 0 && firstBlock.back() > firstBlock.front(); }
};

Columns pixelColumns(const SeriesStore& store, TimeSpan span, int count);

// What one series draws on `columns`. With no reduced block and no more reads in the span than
// two per column, each read is a point; else each column that holds reads or blocks is its
// minimum and maximum at the column's start. A read without a value (a failure, a row not read)
// breaks the line after its column, never stands for 0. Costs O(columns log n), whatever the span.
std::vector<PlotPoint> reduceSeries(const SeriesStore& store, int series, const Columns& columns);

// The failed reads on `columns`, as runs of time: one run per stretch of neighbouring columns
// that hold a failure (a held one, or one in a reduced block), from the first failure's time to
// the last one's.
std::vector<TimeSpan> failureRuns(const SeriesStore& store, const Columns& columns);

} // namespace kt::trend
