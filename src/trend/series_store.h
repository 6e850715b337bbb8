#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace kt::trend {

// The register rows a trend can follow: one series per row of the register table.
inline constexpr int kSeriesCount = 10;

// Milliseconds since the Unix epoch.
using TimeMs = std::int64_t;

// The values of one read, one per register row; NaN where the row was not read.
using ReadValues = std::array<float, kSeriesCount>;

inline constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// The smallest and largest value of a run of reads, and whether a read in it had no value.
struct Extent {
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    bool missing = false;

    bool hasValues() const { return low <= high; }
    void include(float value) {
        if (std::isnan(value)) {
            missing = true;
            return;
        }
        low = std::min(low, value);
        high = std::max(high, value);
    }
    void include(const Extent& other) {
        low = std::min(low, other.low);
        high = std::max(high, other.high);
        missing = missing || other.missing;
    }
};

// The sums over a run of reads of one series that the statistics are made of; times in seconds
// from the store's first read.
struct Sums {
    double count = 0;
    double time = 0;
    double timeSquared = 0;
    double value = 0;
    double valueSquared = 0;
    double timeValue = 0;

    void include(double seconds, float reading) {
        if (std::isnan(reading)) {
            return;
        }
        const double v = reading;
        count += 1;
        time += seconds;
        timeSquared += seconds * seconds;
        value += v;
        valueSquared += v * v;
        timeValue += seconds * v;
    }
    void include(const Sums& other) {
        count += other.count;
        time += other.time;
        timeSquared += other.timeSquared;
        value += other.value;
        valueSquared += other.valueSquared;
        timeValue += other.timeValue;
    }
};

// Every read of a session at full resolution: one shared time column (8 bytes a read) and one
// float per series and read (4 bytes), NaN for a read that failed or did not cover the row.
// Beside them, per series, a pyramid of block extents (16 reads a block at the first level, 16
// blocks at the next, ...) and the sums of each block of kSumsBlock reads, under one byte a read
// together: the extent of any run of reads costs O(log n), its sums O(n / kSumsBlock). Columns
// grow in chunks, so that a long session never copies what it holds.
class SeriesStore {
public:
    static constexpr std::size_t kFanOut = 16;
    static constexpr std::size_t kSumsBlock = 256;

    // One read; `at` earlier than the last read counts as the last read's time (the wall clock
    // was set back), so that the time column stays sorted.
    void append(TimeMs at, const ReadValues& values);
    // A read that failed: a gap in every series.
    void appendFailure(TimeMs at);
    void clear();

    std::size_t size() const { return times_.size(); }
    bool empty() const { return times_.empty(); }
    TimeMs timeAt(std::size_t index) const { return times_[index]; }
    float valueAt(int series, std::size_t index) const { return series_[series].values[index]; }
    bool failedAt(std::size_t index) const;
    // The failed reads, in order.
    const std::vector<std::size_t>& failures() const { return failures_; }

    // The first read at or after `at` (size() if none).
    std::size_t firstAtOrAfter(TimeMs at) const;
    // Seconds from the first read to read `index`.
    double secondsAt(std::size_t index) const;

    // Reads [begin, end) of one series.
    Extent extent(int series, std::size_t begin, std::size_t end) const;
    Sums sums(int series, std::size_t begin, std::size_t end) const;

private:
    template <typename T> class ChunkedColumn {
    public:
        static constexpr std::size_t kChunk = 8192;
        void push_back(T value) {
            if (size_ % kChunk == 0) {
                chunks_.emplace_back();
                chunks_.back().reserve(kChunk);
            }
            chunks_.back().push_back(value);
            ++size_;
        }
        T& back() { return chunks_.back().back(); }
        const T& operator[](std::size_t index) const {
            return chunks_[index / kChunk][index % kChunk];
        }
        // Read `index` and those after it up to the end of its chunk lie in one array.
        const T* run(std::size_t index) const { return &(*this)[index]; }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        void clear() {
            chunks_.clear();
            size_ = 0;
        }

    private:
        std::vector<std::vector<T>> chunks_;
        std::size_t size_ = 0;
    };

    static_assert(ChunkedColumn<float>::kChunk % kFanOut == 0, "a block lies in one chunk");

    struct Series {
        ChunkedColumn<float> values;
        // levels[k][i]: the extent of reads [i * 16^(k+1), (i + 1) * 16^(k+1)).
        std::vector<std::vector<Extent>> levels;
        std::vector<Sums> blockSums;
    };

    void appendToSeries(Series& series, std::size_t index, float value);
    Sums directSums(int series, std::size_t begin, std::size_t end) const;

    ChunkedColumn<TimeMs> times_;
    std::array<Series, kSeriesCount> series_;
    std::vector<std::size_t> failures_;
};

} // namespace kt::trend
