#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

// Waits that keep the event loop running, for tests, benchmarks and fuzzers alike: the way
// QTest waits, without linking Qt Test.

// Runs the event loop until `done()` holds or `timeoutMs` have passed; says whether it held.
template <typename Done> bool runEventsUntil(Done done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        const int remaining = int(deadline.remainingTime());
        if (remaining <= 0) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, remaining);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done()) {
            // A short nap between passes, so the wait lets the line and the timers move on.
            QThread::msleep(static_cast<unsigned long>(std::min(10, remaining)));
        }
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void runEventsFor(int ms) {
    (void)runEventsUntil([] { return false; }, ms);
}
