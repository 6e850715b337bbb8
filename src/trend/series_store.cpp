#include "series_store.h"

namespace kt::trend {

namespace {

// Enough levels that the top one holds a node per million reads: a search at the top scans few.
constexpr std::size_t kLevels = 5;

} // namespace

void SeriesStore::append(TimeMs at, const ReadValues& values) {
    if (!times_.empty()) {
        at = std::max(at, times_[times_.size() - 1]);
    }
    const std::size_t index = times_.size();
    times_.push_back(at);
    for (int series = 0; series < kSeriesCount; ++series) {
        appendToSeries(series_[series], index, values[series]);
    }
}

void SeriesStore::appendFailure(TimeMs at) {
    failures_.push_back(times_.size());
    ReadValues none;
    none.fill(kNoValue);
    append(at, none);
}

void SeriesStore::clear() {
    times_.clear();
    for (Series& series : series_) {
        series = Series{};
    }
    failures_.clear();
}

void SeriesStore::appendToSeries(Series& series, std::size_t index, float value) {
    series.values.push_back(value);
    if (series.levels.empty()) {
        series.levels.resize(kLevels);
    }
    std::size_t block = kFanOut;
    for (std::vector<Extent>& level : series.levels) {
        if (index % block == 0) {
            level.emplace_back();
        }
        level.back().include(value);
        block *= kFanOut;
    }
    if (index % kSumsBlock == 0) {
        series.blockSums.emplace_back();
    }
    series.blockSums.back().include(secondsAt(index), value);
}

bool SeriesStore::failedAt(std::size_t index) const {
    return std::binary_search(failures_.begin(), failures_.end(), index);
}

std::size_t SeriesStore::firstAtOrAfter(TimeMs at) const {
    std::size_t low = 0;
    std::size_t high = times_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (times_[middle] < at) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

double SeriesStore::secondsAt(std::size_t index) const {
    return static_cast<double>(times_[index] - times_[0]) / 1000.0;
}

Extent SeriesStore::extent(int series, std::size_t begin, std::size_t end) const {
    const Series& column = series_[series];
    Extent result;
    end = std::min(end, size());
    // The raw reads up to the first block boundary and back from the last, then the same with
    // the blocks of each level, up to the top level, whose nodes in between are taken whole.
    if (begin < end && begin % kFanOut != 0) {
        const std::size_t blockEnd = std::min(end, (begin / kFanOut + 1) * kFanOut);
        for (const float* value = column.values.run(begin); begin < blockEnd; ++begin) {
            result.include(*value++);
        }
    }
    if (end > begin && end % kFanOut != 0) {
        const std::size_t blockStart = std::max(begin, end / kFanOut * kFanOut);
        const float* value = column.values.run(blockStart);
        for (std::size_t index = blockStart; index < end; ++index) {
            result.include(*value++);
        }
        end = blockStart;
    }
    begin /= kFanOut;
    end /= kFanOut;
    for (std::size_t level = 0; level < column.levels.size() && begin < end; ++level) {
        const std::vector<Extent>& nodes = column.levels[level];
        if (level + 1 == column.levels.size()) {
            for (std::size_t node = begin; node < end; ++node) {
                result.include(nodes[node]);
            }
            break;
        }
        while (begin < end && begin % kFanOut != 0) {
            result.include(nodes[begin++]);
        }
        while (end > begin && end % kFanOut != 0) {
            result.include(nodes[--end]);
        }
        begin /= kFanOut;
        end /= kFanOut;
    }
    return result;
}

Sums SeriesStore::directSums(int series, std::size_t begin, std::size_t end) const {
    Sums result;
    for (std::size_t index = begin; index < end; ++index) {
        result.include(secondsAt(index), series_[series].values[index]);
    }
    return result;
}

Sums SeriesStore::sums(int series, std::size_t begin, std::size_t end) const {
    end = std::min(end, size());
    if (begin >= end) {
        return {};
    }
    const std::size_t firstWhole = (begin + kSumsBlock - 1) / kSumsBlock;
    const std::size_t lastWhole = end / kSumsBlock;
    if (firstWhole >= lastWhole) {
        return directSums(series, begin, end);
    }
    Sums result = directSums(series, begin, firstWhole * kSumsBlock);
    for (std::size_t block = firstWhole; block < lastWhole; ++block) {
        result.include(series_[series].blockSums[block]);
    }
    result.include(directSums(series, lastWhole * kSumsBlock, end));
    return result;
}

} // namespace kt::trend
