#pragma once

#include <deque>
#include <functional>
#include <utility>

namespace kt {

// Keeps handlers from running inside one another. A modal message box runs a nested event
// loop in which timers and serial notifications still fire; the gate lets the caller drop
// such an event, or hold it until the running handler has ended.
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

    // Work that must follow the running handler (the end of an exchange it saw), in order.
    void defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
    bool hasDeferred() const { return !deferred_.empty(); }
    std::function<void()> takeDeferred() {
        std::function<void()> work = std::move(deferred_.front());
        deferred_.pop_front();
        return work;
    }

private:
    bool busy_ = false;
    std::deque<int> held_;
    std::deque<std::function<void()>> deferred_;
};

} // namespace kt
