/*
 * Keeps a session's reads in a bounded amount of memory. append writes each read to the newest
 * chunk and updates its extents and sums on the way; when a seventeenth chunk would be needed, the
 * oldest is boiled down to blocks and its memory used again. Queries on held reads combine the
 * ready-made figures with single reads at the edges. The searches rely on times that never
 * decrease, which append sees to, and chunkOf relies on heldFrom_ matching the front chunk.
 */
#include "series_store.h"

namespace kt::trend {

namespace {

// With chunks of 4096 reads this makes 256 entries of 16 reads, 16 entries of 256 reads and 16
// sums of 256 reads.
constexpr std::size_t kLevel0 = SeriesStore::kChunkReads / SeriesStore::kFanOut;
constexpr std::size_t kLevel1 = kLevel0 / SeriesStore::kFanOut;
constexpr std::size_t kSumsBlocks = SeriesStore::kChunkReads / SeriesStore::kSumsBlock;

template <typename Value> void includeRun(Extent& extent, const Value* run, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        extent.include(run[index]);
    }
}

// The extent of [begin, end) of one level, whose entries cover kFanOut of the level below
// each: the entries up to the next kFanOut border and back from the last are taken here, the
// rest left to the level above ([begin, end) becomes its range).
template <typename Value>
void includeEdges(Extent& extent, const Value* level, std::size_t& begin, std::size_t& end) {
    constexpr std::size_t kFanOut = SeriesStore::kFanOut;
    // For [5, 40) this loop takes 5 to 15 and the next one 39 down to 32, which leaves [16, 32),
    // entry 1 of the level above. A range within one group, such as [3, 9), is used up here, and
    // both bounds end up equal, an empty range above.
    while (begin < end && begin % kFanOut != 0) {
        extent.include(level[begin++]);
    }
    while (end > begin && end % kFanOut != 0) {
        extent.include(level[--end]);
    }
    begin /= kFanOut;
    end /= kFanOut;
}

} // namespace

void ReducedBlock::include(const ReducedBlock& later) {
    // An empty block has zeros for its times, which must not pass as real ones, so the later block
    // is taken over whole.
    if (reads == 0) {
        *this = later;
        return;
    }
    last = later.last;
    reads += later.reads;
    if (later.failures > 0) {
        // The stored failure times mean something only when failures is above 0, so the first one
        // is kept only if this block had a failure.
        firstFailure = failures > 0 ? firstFailure : later.firstFailure;
        lastFailure = later.lastFailure;
        failures += later.failures;
    }
    for (int series = 0; series < kSeriesCount; ++series) {
        extents[series].include(later.extents[series]);
        sums[series].include(later.sums[series]);
        // A later block without a value leaves the earlier last value standing.
        if (!std::isnan(later.lastValues[series])) {
            lastValues[series] = later.lastValues[series];
        }
    }
}

// kChunkReads reads in one allocation, reserved whole and reused as the store ages.
struct SeriesStore::Chunk {
    struct Column {
        std::array<float, kChunkReads> values;
        std::array<Extent, kLevel0> level0; // 16 reads each
        std::array<Extent, kLevel1> level1; // 256 reads each
        std::array<Sums, kSumsBlocks> blockSums;
    };
    std::size_t first = 0; // the index of its first read
    std::array<TimeMs, kChunkReads> times;
    std::array<Column, kSeriesCount> columns;

    // Times and values keep their old contents, as append overwrites them before they can be read.
    // The extents and sums only accumulate, so they must start empty when a chunk is used again.
    void reset(std::size_t firstRead) {
        first = firstRead;
        for (Column& column : columns) {
            column.level0.fill(Extent{});
            column.level1.fill(Extent{});
            column.blockSums.fill(Sums{});
        }
    }

    Extent extent(int series, std::size_t begin, std::size_t end) const {
        const Column& column = columns[series];
        Extent result;
        // For [5, 600) the reads 5 to 15 and 592 to 599 are looked at singly, then the level0
        // entries 1 to 15 and 32 to 36, then the level1 entry 1: 40 entries in place of 595 reads.
        includeEdges(result, column.values.data(), begin, end);
        includeEdges(result, column.level0.data(), begin, end);
        includeRun(result, column.level1.data() + begin, end - begin);
        return result;
    }
};

// Defaulted here, where Chunk is a complete type; the unique_ptr members could not delete it from
// the header.
SeriesStore::SeriesStore() = default;
SeriesStore::~SeriesStore() = default;
SeriesStore::SeriesStore(SeriesStore&&) noexcept = default;
SeriesStore& SeriesStore::operator=(SeriesStore&&) noexcept = default;

void SeriesStore::append(TimeMs at, const ReadValues& values) {
    if (size_ == 0) {
        origin_ = at;
    } else {
        // A read stamped 1000 after one stamped 1500 is stored as 1500. Without this the binary
        // searches by time would go wrong.
        at = std::max(at, lastTime());
    }
    // True for the very first read and then after every 4096, just when the last chunk is full.
    if (size_ % kChunkReads == 0) {
        startChunk();
    }
    Chunk& chunk = *chunks_.back();
    const std::size_t local = size_ - chunk.first;
    chunk.times[local] = at;
    // Seconds are counted from the session's first read, so that sums from different chunks and
    // blocks can be added up. It also keeps the squares small, which saves precision.
    const double seconds = static_cast<double>(at - origin_) / 1000.0;
    for (int series = 0; series < kSeriesCount; ++series) {
        Chunk::Column& column = chunk.columns[series];
        const float value = values[series];
        column.values[local] = value;
        column.level0[local / kFanOut].include(value);
        column.level1[local / kSumsBlock].include(value);
        column.blockSums[local / kSumsBlock].include(seconds, value);
    }
    // Raised last: until here size_ is the index of the read being written.
    ++size_;
}

void SeriesStore::appendFailure(TimeMs at) {
    // size_ is the index the read is about to get, so it has to be noted before append raises it.
    failures_.push_back(size_);
    ReadValues none;
    none.fill(kNoValue);
    append(at, none);
}

void SeriesStore::startChunk() {
    // Done before a chunk is asked for, so that the oldest one becomes the spare and is taken up
    // again at once. After the sixteenth chunk no more are allocated.
    if (chunks_.size() == kHeldChunks) {
        reduceOldestChunk();
    }
    std::unique_ptr<Chunk> chunk = spare_ ? std::move(spare_) : std::make_unique<Chunk>();
    chunk->reset(size_);
    chunks_.push_back(std::move(chunk));
}

void SeriesStore::reduceOldestChunk() {
    const Chunk& oldest = *chunks_.front();
    for (std::size_t block = 0; block < kSumsBlocks; ++block) {
        const std::size_t begin = block * kSumsBlock;
        const std::size_t end = begin + kSumsBlock;
        ReducedBlock piece;
        piece.first = oldest.times[begin];
        piece.last = oldest.times[end - 1];
        piece.reads = kSumsBlock;
        // The failures ascend and the blocks are walked in order, so the front of the queue is the
        // next failure of this block. Taking them off leaves only held reads in failures_.
        while (!failures_.empty() && failures_.front() < oldest.first + end) {
            const TimeMs at = oldest.times[failures_.front() - oldest.first];
            piece.firstFailure = piece.failures == 0 ? at : piece.firstFailure;
            piece.lastFailure = at;
            ++piece.failures;
            failures_.pop_front();
        }
        for (int series = 0; series < kSeriesCount; ++series) {
            const Chunk::Column& column = oldest.columns[series];
            piece.extents[series] = column.level1[block];
            piece.sums[series] = column.blockSums[block];
            piece.lastValues[series] = kNoValue;
            // Backwards from the block's end, so the search stops at the newest value; if all are
            // NaN, kNoValue stays.
            for (std::size_t read = end; read > begin; --read) {
                if (!std::isnan(column.values[read - 1])) {
                    piece.lastValues[series] = column.values[read - 1];
                    break;
                }
            }
        }
        addReduced(piece);
    }
    // heldFrom_ and the front of chunks_ move on together, or chunkOf would find the wrong chunk.
    heldFrom_ += kChunkReads;
    spare_ = std::move(chunks_.front());
    chunks_.pop_front();
}

void SeriesStore::addReduced(const ReducedBlock& piece) {
    // Once blocks have grown to 512 reads, two pieces of 256 are needed to fill the last one.
    if (!blocks_.empty() && blocks_.back().reads < blockReads_) {
        blocks_.back().include(piece);
        return;
    }
    if (blocks_.size() == kMostBlocks) {
        // Twice as many reads a block from here on: each pair of blocks becomes one.
        const std::size_t halved = blocks_.size() / 2;
        // The check above makes sure that every block is full here, so 4096 blocks of 256 reads
        // become 2048 of 512. Merging in place works because entry index is written only after it
        // has been read.
        for (std::size_t index = 0; index < halved; ++index) {
            ReducedBlock merged = blocks_[2 * index];
            merged.include(blocks_[2 * index + 1]);
            blocks_[index] = merged;
        }
        blocks_.resize(halved);
        blockReads_ *= 2;
        // Calls itself only once, as half the places are free now.
        addReduced(piece);
        return;
    }
    blocks_.push_back(piece);
}

SeriesStore::Chunk& SeriesStore::chunkOf(std::size_t index) const {
    // With heldFrom_ at 8192, read 12300 is in chunk 3 of the session and so at position 3 - 2 =
    // 1. The index must be in [heldFrom_, size_); nothing checks it.
    return *chunks_[index / kChunkReads - heldFrom_ / kChunkReads];
}

TimeMs SeriesStore::timeAt(std::size_t index) const {
    return chunkOf(index).times[index % kChunkReads];
}

float SeriesStore::valueAt(int series, std::size_t index) const {
    return chunkOf(index).columns[series].values[index % kChunkReads];
}

bool SeriesStore::failedAt(std::size_t index) const {
    return std::binary_search(failures_.begin(), failures_.end(), index);
}

std::size_t SeriesStore::firstAtOrAfter(TimeMs at) const {
    // Only held reads are searched, so a time before them gives heldFrom_, not an index in the
    // blocks.
    std::size_t low = heldFrom_;
    std::size_t high = size_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (timeAt(middle) < at) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::size_t SeriesStore::firstBlockAtOrAfter(TimeMs at) const {
    return static_cast<std::size_t>(
        std::partition_point(blocks_.begin(), blocks_.end(),
                             [at](const ReducedBlock& block) { return block.first < at; }) -
        blocks_.begin());
}

double SeriesStore::secondsAt(std::size_t index) const {
    return static_cast<double>(timeAt(index) - origin_) / 1000.0;
}

Extent SeriesStore::extent(int series, std::size_t begin, std::size_t end) const {
    Extent result;
    // Reads already reduced are left out without notice; a caller that wants them adds the blocks'
    // figures.
    begin = std::max(begin, heldFrom_);
    end = std::min(end, size_);
    while (begin < end) {
        const Chunk& chunk = chunkOf(begin);
        const std::size_t chunkEnd = std::min(end, chunk.first + kChunkReads);
        result.include(chunk.extent(series, begin - chunk.first, chunkEnd - chunk.first));
        begin = chunkEnd;
    }
    return result;
}

Sums SeriesStore::directSums(int series, std::size_t begin, std::size_t end) const {
    Sums result;
    for (std::size_t index = begin; index < end; ++index) {
        result.include(secondsAt(index), valueAt(series, index));
    }
    return result;
}

Sums SeriesStore::sums(int series, std::size_t begin, std::size_t end) const {
    begin = std::max(begin, heldFrom_);
    end = std::min(end, size_);
    if (begin >= end) {
        return {};
    }
    // For [100, 1000) the whole blocks are 1 and 2: reads 100 to 255 and 768 to 999 are added
    // singly, 256 to 767 from the ready sums.
    const std::size_t firstWhole = (begin + kSumsBlock - 1) / kSumsBlock;
    const std::size_t lastWhole = end / kSumsBlock;
    // [300, 500) holds no whole block (2 against 1), so every read is added directly.
    if (firstWhole >= lastWhole) {
        return directSums(series, begin, end);
    }
    Sums result = directSums(series, begin, firstWhole * kSumsBlock);
    for (std::size_t block = firstWhole; block < lastWhole; ++block) {
        const std::size_t read = block * kSumsBlock;
        result.include(chunkOf(read).columns[series].blockSums[(read % kChunkReads) / kSumsBlock]);
    }
    result.include(directSums(series, lastWhole * kSumsBlock, end));
    return result;
}

} // namespace kt::trend
