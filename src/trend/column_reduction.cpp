/*
 * Cuts a span of time into pixel columns and reduces the reads in them to what a plot can show.
 * pixelColumns runs first and finds the borders by binary search; reduceSeries and failureRuns
 * then only walk from border to border. The borders are indexes into the store as it was, so they
 * have to be found again after an append, which may move held reads into blocks.
 */
#include "column_reduction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kt::trend {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double epochSeconds(TimeMs at) {
    return static_cast<double>(at) / 1000.0;
}

} // namespace

Columns pixelColumns(const SeriesStore& store, TimeSpan span, int count) {
    // An empty or reversed span, or a negative count, gives no columns. The loop below then still
    // runs once, so that both vectors have their one entry.
    Columns columns{span, std::max(0, span.length() > 0 ? count : 0), {}, {}};
    const auto entries = static_cast<std::size_t>(columns.count) + 1;
    columns.firstBlock.reserve(entries);
    columns.firstRead.reserve(entries);
    for (int column = 0; column <= columns.count; ++column) {
        // The last border is the span's end itself. Not calling columnStart for it also avoids a
        // division by zero when there are no columns.
        const TimeMs start = column < columns.count ? columns.columnStart(column) : span.to;
        columns.firstBlock.push_back(store.firstBlockAtOrAfter(start));
        columns.firstRead.push_back(store.firstAtOrAfter(start));
    }
    return columns;
}

std::vector<PlotPoint> reduceSeries(const SeriesStore& store, int series, const Columns& columns) {
    std::vector<PlotPoint> points;
    if (columns.count == 0) {
        return points;
    }
    const std::size_t first = columns.firstRead.front();
    const std::size_t end = columns.firstRead.back();
    // With 800 columns, up to 1600 reads are drawn one by one, no more points than the minimum and
    // maximum of each column would make.
    if (!columns.reduced() && end - first <= 2 * static_cast<std::size_t>(columns.count)) {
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
        const auto at = static_cast<std::size_t>(column);
        // A column may hold both held reads and blocks, where the reduced part of the session
        // meets the held part; one extent takes in both.
        Extent extent = store.extent(series, columns.firstRead[at], columns.firstRead[at + 1]);
        for (std::size_t block = columns.firstBlock[at]; block < columns.firstBlock[at + 1];
             ++block) {
            extent.include(store.block(block).extents[series]);
        }
        const double seconds = epochSeconds(columns.columnStart(column));
        if (extent.hasValues()) {
            points.push_back({seconds, extent.low});
            // A column whose values are all equal needs one point only.
            if (extent.high != extent.low) {
                points.push_back({seconds, extent.high});
            }
        }
        // The NaN comes after the column's values, so these are still drawn before the line
        // breaks.
        if (extent.missing) {
            points.push_back({seconds, kNaN});
        }
    }
    return points;
}

std::vector<TimeSpan> failureRuns(const SeriesStore& store, const Columns& columns) {
    std::vector<TimeSpan> runs;
    const std::deque<std::size_t>& failures = store.failures();
    // Must not be -1: column 0 would then pass as the neighbour of an earlier column, and
    // runs.back() would be called on an empty vector.
    int lastColumn = -2;
    for (int column = 0; column < columns.count; ++column) {
        const auto at = static_cast<std::size_t>(column);
        std::optional<TimeSpan> failed;
        for (std::size_t index = columns.firstBlock[at]; index < columns.firstBlock[at + 1];
             ++index) {
            const ReducedBlock& block = store.block(index);
            if (block.failures > 0) {
                failed = TimeSpan{failed ? failed->from : block.firstFailure, block.lastFailure};
            }
        }
        // The failure indexes ascend, so two binary searches find those of this column. Held reads
        // are newer than the blocks, so they move the end of the run and set its start only if no
        // block did.
        const auto firstHeld =
            std::lower_bound(failures.begin(), failures.end(), columns.firstRead[at]);
        const auto pastHeld =
            std::lower_bound(firstHeld, failures.end(), columns.firstRead[at + 1]);
        if (firstHeld != pastHeld) {
            failed = TimeSpan{failed ? failed->from : store.timeAt(*firstHeld),
                              store.timeAt(*(pastHeld - 1))};
        }
        if (!failed) {
            continue;
        }
        // Failures in columns 4 and 5 make one run, those in 4 and 6 make two.
        if (column == lastColumn + 1) {
            runs.back().to = failed->to;
        } else {
            runs.push_back(*failed);
        }
        lastColumn = column;
    }
    return runs;
}

} // namespace kt::trend
