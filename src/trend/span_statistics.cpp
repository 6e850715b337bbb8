#include "span_statistics.h"

#include <cmath>
#include <limits>

namespace kt::trend {

SpanStatistics spanStatistics(const SeriesStore& store, int series, TimeSpan span) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    SpanStatistics figures{0, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    const std::size_t begin = store.firstAtOrAfter(span.from);
    std::size_t end = store.firstAtOrAfter(span.to);
    const Sums sums = store.sums(series, begin, end);
    if (sums.count == 0) {
        return figures;
    }
    const Extent extent = store.extent(series, begin, end);
    while (std::isnan(store.valueAt(series, end - 1))) {
        --end;
    }
    const double n = sums.count;
    figures.count = static_cast<std::size_t>(n);
    figures.last = store.valueAt(series, end - 1);
    figures.minimum = extent.low;
    figures.maximum = extent.high;
    figures.mean = sums.value / n;
    if (n < 2) {
        return figures;
    }
    const double valueSpread = std::max(0.0, sums.valueSquared - sums.value * sums.value / n);
    figures.standardDeviation = std::sqrt(valueSpread / (n - 1));
    const double timeSpread = sums.timeSquared - sums.time * sums.time / n;
    if (timeSpread > 0) {
        const double covariance = sums.timeValue - sums.time * sums.value / n;
        figures.slopePerMinute = covariance / timeSpread * 60.0;
    }
    return figures;
}

} // namespace kt::trend
