#pragma once

#include "exchange/exchange_facts.h"
#include "trend/series_store.h"

#include <QString>

#include <functional>
#include <vector>

namespace kt::trend {

// A calibration write, marked on the time axis.
struct WriteMark {
    TimeMs at = 0;
    int parameter = 0;
    double typed = 0;
    exchange::Outcome outcome = exchange::Outcome::Ok;
};

// Collects the readings of every register read, single or polled, as they end: one series per
// register row, a failed read as a gap in all of them, and the writes as marks. Whatever view
// shows it, it keeps collecting (a paused or hidden view included).
class TrendRecorder : public exchange::Observer {
public:
    void exchangeEnded(const exchange::Ended& ended) override;

    void clear();

    const SeriesStore& store() const { return store_; }
    const std::vector<WriteMark>& writes() const { return writes_; }

    // Called after each read or write added; must return quickly (a view queues a redraw).
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    SeriesStore store_;
    std::vector<WriteMark> writes_;
    std::function<void()> changed_;
};

// "零  点 = 1.5", with the outcome's words when the write did not end well.
QString writeMarkText(const WriteMark& mark);

} // namespace kt::trend
