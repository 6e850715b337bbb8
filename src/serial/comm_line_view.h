#pragma once

#include "exchange/line_view.h"
#include "serial/comm_control.h"

namespace kt {

// The serial control as the exchange tracker sees it.
class CommLineView : public exchange::LineView {
public:
    explicit CommLineView(CommControl& comm) : comm_(comm) {}
    QByteArray waitingBytes() override { return comm_.waitingBytes(); }
    QString deviceName() const override { return comm_.deviceName(); }
    int baudRate() const override { return comm_.baudRate(); }
    int comNumber() const override { return comm_.commPort(); }

private:
    CommControl& comm_;
};

} // namespace kt
