#pragma once

#include "exchange/line_view.h"

#include <QTimer>

namespace kt::exchange {

// The system's clocks, and a precise single-shot timer of the event loop.
class SystemClock : public Clock {
public:
    SystemClock();
    WallClock::time_point wallNow() const override { return WallClock::now(); }
    SteadyClock::time_point steadyNow() const override { return SteadyClock::now(); }
    void callAfter(std::chrono::milliseconds after, std::function<void()> due) override;
    void cancel() override { timer_.stop(); }

private:
    QTimer timer_;
    std::function<void()> due_;
};

} // namespace kt::exchange
