#pragma once

#include <signal.h>

namespace kt::sim {

// SIGINT and SIGTERM ask the instrument to stop. They are blocked except while the serve loop
// waits in ppoll(), so a signal can never slip in between checking the flag and going to sleep.
class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool requested() const;

    // The signal mask to wait with: the stop signals let through.
    const sigset_t* waitMask() const { return &waitMask_; }

private:
    sigset_t waitMask_{};
};

} // namespace kt::sim
