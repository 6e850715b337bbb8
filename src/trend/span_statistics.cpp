/*
 * Computes the figures of one series over a span from sums and extents that the store already
 * keeps, without visiting each read. Reduced blocks and held reads cover separate parts of the
 * session, so their figures are simply added together, and count, mean, deviation and slope all
 * follow from the same sums.
 */
#include "span_statistics.h"

#include <cmath>
#include <limits>

namespace kt::trend {

namespace {

// The last value of `series` among the held reads [begin, end), else of the blocks
// [firstBlock, endBlock); NaN if none has one.
double lastValue(const SeriesStore& store, int series, std::size_t firstBlock, std::size_t endBlock,
                 std::size_t begin, std::size_t end) {
    // Held reads are newer than the blocks, so they are searched first, each part from its end.
    // Blocks only matter if no held read in the range has a value.
    for (; end > begin; --end) {
        const float value = store.valueAt(series, end - 1);
        if (!std::isnan(value)) {
            return value;
        }
    }
    for (; endBlock > firstBlock; --endBlock) {
        const float value = store.block(endBlock - 1).lastValues[series];
        if (!std::isnan(value)) {
            return value;
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

SpanStatistics spanStatistics(const SeriesStore& store, int series, TimeSpan span) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    SpanStatistics figures{0, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, false};
    const std::size_t firstBlock = store.firstBlockAtOrAfter(span.from);
    const std::size_t endBlock = store.firstBlockAtOrAfter(span.to);
    const std::size_t begin = store.firstAtOrAfter(span.from);
    const std::size_t end = store.firstAtOrAfter(span.to);
    figures.reduced = endBlock > firstBlock;
    Sums sums = store.sums(series, begin, end);
    Extent extent = store.extent(series, begin, end);
    for (std::size_t block = firstBlock; block < endBlock; ++block) {
        sums.include(store.block(block).sums[series]);
        extent.include(store.block(block).extents[series]);
    }
    // Failures alone leave the count at 0; returning here avoids dividing by it and keeps the
    // figures NaN.
    if (sums.count == 0) {
        return figures;
    }
    const double n = sums.count;
    figures.count = static_cast<std::size_t>(n);
    figures.last = lastValue(store, series, firstBlock, endBlock, begin, end);
    figures.minimum = extent.low;
    figures.maximum = extent.high;
    figures.mean = sums.value / n;
    if (n < 2) {
        return figures;
    }
    // The values 1, 2 and 3 give 14 - 36 / 3 = 2, and so a deviation of 1. Rounding can push the
    // difference for equal values just below 0, where the root would be NaN.
    const double valueSpread = std::max(0.0, sums.valueSquared - sums.value * sums.value / n);
    figures.standardDeviation = std::sqrt(valueSpread / (n - 1));
    const double timeSpread = sums.timeSquared - sums.time * sums.time / n;
    // Zero when the values share one instant; no line can be laid through them, and the slope
    // stays NaN.
    if (timeSpread > 0) {
        const double covariance = sums.timeValue - sums.time * sums.value / n;
        // The times are in seconds, so the factor 60 makes it a slope per minute.
        figures.slopePerMinute = covariance / timeSpread * 60.0;
    }
    return figures;
}

} // namespace kt::trend
