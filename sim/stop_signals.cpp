/*
 * Blocks SIGINT and SIGTERM, then installs a handler that sets a flag; a signal stays pending
 * until a wait with waitMask() lets it in.
 */
#include "stop_signals.h"

#include "system_error.h"

namespace kt::sim {

namespace {

// A handler gets no object to work on, so the flag is shared by the whole process.
volatile sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

} // namespace

StopSignals::StopSignals() {
    sigset_t stopSet;
    sigemptyset(&stopSet);
    sigaddset(&stopSet, SIGINT);
    sigaddset(&stopSet, SIGTERM);
    if (sigprocmask(SIG_BLOCK, &stopSet, &waitMask_) != 0) {
        throw lastSystemError("cannot block the stop signals");
    }
    // waitMask_ holds the earlier mask here; both are removed in case they were blocked already.
    sigdelset(&waitMask_, SIGINT);
    sigdelset(&waitMask_, SIGTERM);

    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGINT, &action, nullptr) != 0 || sigaction(SIGTERM, &action, nullptr) != 0) {
        throw lastSystemError("cannot handle the stop signals");
    }
}

bool StopSignals::requested() const {
    return stopRequested != 0;
}

} // namespace kt::sim
