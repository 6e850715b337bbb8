#pragma once

#include <deque>
#include <utility>

namespace kt {

// Keeps handlers from running inside one another. A modal message box runs a nested event
// loop in which timers and serial notifications still fire; the gate lets the caller drop
// such an event or hold it until the running handler has ended.
class HandlerGate {
public:
    bool busy() const { return busy_; }

    // Runs `body` unless a handler is already running; says whether it ran.
    template <typename Body> bool run(Body&& body) {
        if (busy_) {
            return false;
        }
        busy_ = true;
        std::forward<Body>(body)();
        busy_ = false;
        return true;
    }

    // Receive events held while a handler ran. Consecutive data events collapse into one: a
    // single read of the input takes every byte that waits.
    void hold(int commEvent, int dataEvent) {
        if (commEvent == dataEvent && !held_.empty() && held_.back() == dataEvent) {
            return;
        }
        held_.push_back(commEvent);
    }
    bool hasHeld() const { return !held_.empty(); }
    int takeHeld() {
        const int event = held_.front();
        held_.pop_front();
        return event;
    }

private:
    bool busy_ = false;
    std::deque<int> held_;
};

} // namespace kt
