#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace kt::trend {

// The register rows a trend can follow: one series per row of the register table.
inline constexpr int kSeriesCount = 10;

// Milliseconds since the Unix epoch.
using TimeMs = std::int64_t;

// The values of one read, one per register row; NaN where the row was not read.
using ReadValues = std::array<float, kSeriesCount>;

inline constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// The times of the first and the last read of the readings a trend shows.
struct ReadTimes {
    TimeMs first = 0;
    TimeMs last = 0;
};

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

// A run of older reads no longer held one by one: its first and last time, its failures, and
// per series its extent, its sums and its last value, so that any span made of whole blocks has
// the same figures and draws the same spikes as its reads did.
struct ReducedBlock {
    TimeMs first = 0;
    TimeMs last = 0;
    std::size_t reads = 0;
    std::size_t failures = 0;
    TimeMs firstFailure = 0;
    TimeMs lastFailure = 0;
    std::array<Extent, kSeriesCount> extents;
    std::array<Sums, kSeriesCount> sums;
    std::array<float, kSeriesCount> lastValues{};

    // `later` follows this block in time.
    void include(const ReducedBlock& later);
};

// The reads of a session: the newest kHeldReads at full resolution, in chunks of kChunkReads
// (one shared time of 8 bytes and one float per series, NaN for a read that failed or did not
// cover the row, and per series a pyramid of extents of 16 and 256 reads and the sums of each
// run of kSumsBlock reads); the older ones as at most kMostBlocks reduced blocks, which merge
// pairwise when there would be more, so that a session of any length holds a bounded number of
// bytes. Chunks are reserved whole and reused as they age; nothing is copied as the store grows.
//
// Indexes count every read of the session; those below heldFrom() are in the blocks only.
class SeriesStore {
public:
    static constexpr std::size_t kFanOut = 16;
    static constexpr std::size_t kSumsBlock = kFanOut * kFanOut;
    static constexpr std::size_t kChunkReads = kSumsBlock * kFanOut;
    static constexpr std::size_t kHeldChunks = 16;
    static constexpr std::size_t kHeldReads = kChunkReads * kHeldChunks;
    static constexpr std::size_t kMostBlocks = 4096;

    SeriesStore();
    ~SeriesStore();
    SeriesStore(SeriesStore&&) noexcept;
    SeriesStore& operator=(SeriesStore&&) noexcept;

    // One read; `at` earlier than the last read counts as the last read's time (the wall clock
    // was set back), so that the time column stays sorted.
    void append(TimeMs at, const ReadValues& values);
    // A read that failed: a gap in every series.
    void appendFailure(TimeMs at);

    // Every read of the session, held or reduced.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TimeMs firstTime() const { return origin_; }
    TimeMs lastTime() const { return timeAt(size_ - 1); }

    // The oldest read held at full resolution; reads [heldFrom(), size()) are.
    std::size_t heldFrom() const { return heldFrom_; }
    TimeMs timeAt(std::size_t index) const;
    float valueAt(int series, std::size_t index) const;
    bool failedAt(std::size_t index) const;
    // The held failed reads, in order.
    const std::deque<std::size_t>& failures() const { return failures_; }

    // The first held read at or after `at` (size() if none).
    std::size_t firstAtOrAfter(TimeMs at) const;
    // Seconds from the first read of the session to read `index`.
    double secondsAt(std::size_t index) const;

    // Held reads [begin, end) of one series.
    Extent extent(int series, std::size_t begin, std::size_t end) const;
    Sums sums(int series, std::size_t begin, std::size_t end) const;

    // The reduced blocks, oldest first; all but the last span blockReads() reads.
    std::size_t blockCount() const { return blocks_.size(); }
    const ReducedBlock& block(std::size_t index) const { return blocks_[index]; }
    std::size_t blockReads() const { return blockReads_; }
    // The first block whose first read is at or after `at` (blockCount() if none).
    std::size_t firstBlockAtOrAfter(TimeMs at) const;

private:
    struct Chunk;

    Chunk& chunkOf(std::size_t index) const;
    void startChunk();
    void reduceOldestChunk();
    void addReduced(const ReducedBlock& piece);
    Sums directSums(int series, std::size_t begin, std::size_t end) const;

    std::size_t size_ = 0;
    std::size_t heldFrom_ = 0;
    TimeMs origin_ = 0;
    std::deque<std::unique_ptr<Chunk>> chunks_;
    std::unique_ptr<Chunk> spare_;
    std::deque<std::size_t> failures_;
    std::deque<ReducedBlock> blocks_;
    std::size_t blockReads_ = kSumsBlock;
};

} // namespace kt::trend
