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

// The start of column `column` of `columns` over `span`.
TimeMs columnStart(TimeSpan span, int column, int columns) {
    return span.from + span.length() * column / columns;
}

} // namespace

std::vector<PlotPoint> reduceSeries(const SeriesStore& store, int series, TimeSpan span,
                                    int columns) {
    std::vector<PlotPoint> points;
    if (columns <= 0 || span.length() <= 0) {
        return points;
    }
    const std::size_t first = store.firstAtOrAfter(span.from);
    const std::size_t end = store.firstAtOrAfter(span.to);
    if (end - first <= 2 * static_cast<std::size_t>(columns)) {
        points.reserve(end - first);
        for (std::size_t index = first; index < end; ++index) {
            const float value = store.valueAt(series, index);
            points.push_back({epochSeconds(store.timeAt(index)),
                              std::isnan(value) ? kNaN : static_cast<double>(value)});
        }
        return points;
    }
    points.reserve(2 * static_cast<std::size_t>(columns));
    std::size_t begin = first;
    for (int column = 0; column < columns; ++column) {
        const TimeMs start = columnStart(span, column, columns);
        const std::size_t next = column + 1 == columns
                                     ? end
                                     : store.firstAtOrAfter(columnStart(span, column + 1, columns));
        if (next > begin) {
            const Extent extent = store.extent(series, begin, next);
            const double at = epochSeconds(start);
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
        begin = next;
    }
    return points;
}

std::vector<TimeSpan> failureRuns(const SeriesStore& store, TimeSpan span, int columns) {
    std::vector<TimeSpan> runs;
    if (columns <= 0 || span.length() <= 0) {
        return runs;
    }
    const std::vector<std::size_t>& failures = store.failures();
    const std::size_t first = store.firstAtOrAfter(span.from);
    const std::size_t end = store.firstAtOrAfter(span.to);
    auto failure = std::lower_bound(failures.begin(), failures.end(), first);
    int lastColumn = -2;
    while (failure != failures.end() && *failure < end) {
        const TimeMs at = store.timeAt(*failure);
        const int column = static_cast<int>(std::min<TimeMs>(
            (at - span.from) * columns / span.length(), static_cast<TimeMs>(columns - 1)));
        if (column > lastColumn + 1) {
            runs.push_back({at, at});
        }
        lastColumn = column;
        // The column's other failures only lengthen the run: on to the next column's first.
        const std::size_t nextColumnRead =
            store.firstAtOrAfter(columnStart(span, column + 1, columns));
        const auto pastColumn = std::lower_bound(failure, failures.end(), nextColumnRead);
        runs.back().to = store.timeAt(*(pastColumn - 1));
        failure = pastColumn;
    }
    return runs;
}

} // namespace kt::trend
