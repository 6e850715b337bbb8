/*
 * Runs one pending callback at a time on a Qt timer; a later callAfter replaces the one still
 * waiting.
 */
#include "system_clock.h"

#include <utility>

namespace kt::exchange {

SystemClock::SystemClock() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // due_ is emptied before the call, so the callback may itself call callAfter.
        if (due_) {
            std::exchange(due_, {})();
        }
    });
}

void SystemClock::callAfter(std::chrono::milliseconds after, std::function<void()> due) {
    due_ = std::move(due);
    timer_.start(after);
}

} // namespace kt::exchange
