#pragma once

#include "exchange/exchange_facts.h"
#include "trend/series_store.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kt::trend {

// A calibration write, marked on the time axis.
struct WriteMark {
    TimeMs at = 0;
    int parameter = 0;
    double typed = 0;
    exchange::Outcome outcome = exchange::Outcome::Ok;
};

// The readings of one station.
struct StationReadings {
    int station = 0;
    SeriesStore store;
};

// Collects the readings of every register read, single or polled, as they end: per station
// read, one series per register row, a failed read as a gap in all of them; and the writes as
// marks. Whatever view shows it, it keeps collecting (a paused or hidden view included).
class TrendRecorder : public exchange::Observer {
public:
    void exchangeEnded(const exchange::Ended& ended) override;

    // The stations read, in the order of their numbers.
    const std::deque<StationReadings>& stations() const { return stations_; }
    // The readings of the first of them (none before the first read).
    const SeriesStore& store() const { return stations_.empty() ? none_ : stations_[0].store; }
    const std::vector<WriteMark>& writes() const { return writes_; }
    // The first and the last read of any station; nullopt before the first.
    std::optional<ReadTimes> readTimes() const;

    // Called after each read or write added; must return quickly (a view queues a redraw).
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    // The writes marked at most: the oldest go first beyond it.
    static constexpr std::size_t kMostWrites = 10'000;

private:
    SeriesStore& storeOf(int station);

    std::deque<StationReadings> stations_;
    const SeriesStore none_;
    std::vector<WriteMark> writes_;
    std::function<void()> changed_;
};

// "零  点 = 1.5", with the outcome's words when the write did not end well.
QString writeMarkText(const WriteMark& mark);

} // namespace kt::trend
