#include "column_reduction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kt::trend {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double epochSeconds(TimeMs at) {
    return static_cast<double>(at) / 1000.0;
}

} // namespace

Columns pixelColumns(const SeriesStore& store, TimeSpan span, int count) {
    Columns columns{span, std::max(0, span.length() > 0 ? count : 0), {}};
    columns.firstRead.reserve(static_cast<std::size_t>(columns.count) + 1);
    for (int column = 0; column < columns.count; ++column) {
        columns.firstRead.push_back(store.firstAtOrAfter(columns.columnStart(column)));
    }
    columns.firstRead.push_back(store.firstAtOrAfter(span.to));
    return columns;
}

std::vector<PlotPoint> reduceSeries(const SeriesStore& store, int series, const Columns& columns) {
    std::vector<PlotPoint> points;
    if (columns.count == 0) {
        return points;
    }
    const std::size_t first = columns.firstRead.front();
    const std::size_t end = columns.firstRead.back();
    if (end - first <= 2 * static_cast<std::size_t>(columns.count)) {
        points.reserve(end - first);
        for (std::size_t index = first; index < end; ++index) {
            const float value = store.valueAt(series, index);
            points.push_back({epochSeconds(store.timeAt(index)),
                              std::isnan(value) ? kNaN : static_cast<double>(value)});
        }
        return points;
    }
    points.reserve(2 * static_cast<std::size_t>(columns.count));
    for (int column = 0; column < columns.count; ++column) {
        const std::size_t begin = columns.firstRead[static_cast<std::size_t>(column)];
        const std::size_t next = columns.firstRead[static_cast<std::size_t>(column) + 1];
        if (next == begin) {
            continue;
        }
        const Extent extent = store.extent(series, begin, next);
        const double at = epochSeconds(columns.columnStart(column));
        if (extent.hasValues()) {
            points.push_back({at, extent.low});
            if (extent.high != extent.low) {
                points.push_back({at, extent.high});
            }
        }
        if (extent.missing) {
            points.push_back({at, kNaN});
        }
    }
    return points;
}

std::vector<TimeSpan> failureRuns(const SeriesStore& store, const Columns& columns) {
    std::vector<TimeSpan> runs;
    if (columns.count == 0) {
        return runs;
    }
    const std::vector<std::size_t>& failures = store.failures();
    auto failure = std::lower_bound(failures.begin(), failures.end(), columns.firstRead.front());
    int lastColumn = -2;
    while (failure != failures.end() && *failure < columns.firstRead.back()) {
        // The column that holds the failure: the last whose first read is not after it.
        const auto holding =
            std::upper_bound(columns.firstRead.begin(), columns.firstRead.end(), *failure) - 1;
        const int column = static_cast<int>(holding - columns.firstRead.begin());
        if (column > lastColumn + 1) {
            runs.push_back({store.timeAt(*failure), 0});
        }
        lastColumn = column;
        // The column's other failures only lengthen the run: on to the next column's first.
        const auto pastColumn = std::lower_bound(failure, failures.end(), *(holding + 1));
        runs.back().to = store.timeAt(*(pastColumn - 1));
        failure = pastColumn;
    }
    return runs;
}

} // namespace kt::trend
