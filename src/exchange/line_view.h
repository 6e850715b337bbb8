#pragma once

#include "exchange/exchange_facts.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace kt::exchange {

// What the tracker sees of the line: the bytes that have arrived and wait, looked at without
// being taken, and the port they arrive on.
class LineView {
public:
    virtual ~LineView() = default;
    virtual QByteArray waitingBytes() = 0;
    virtual QString deviceName() const = 0;
    virtual int baudRate() const = 0;
    virtual int comNumber() const = 0;
};

// The tracker's time: the clocks it stamps exchanges with, and one call armed for later (the
// end of a reply window, or the moment the rest of a reply is due).
class Clock {
public:
    virtual ~Clock() = default;
    virtual WallClock::time_point wallNow() const = 0;
    virtual SteadyClock::time_point steadyNow() const = 0;
    // Calls `due` once, `after` from now, on the event loop; replaces a call armed before.
    virtual void callAfter(std::chrono::milliseconds after, std::function<void()> due) = 0;
    virtual void cancel() = 0;
};

} // namespace kt::exchange
