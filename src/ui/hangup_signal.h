#pragma once

#include <QObject>

class QSocketNotifier;

namespace kt {

// SIGHUP as a Qt signal in the event loop's thread, as logrotate sends it once it has moved a
// log away. The handler only writes a byte to a socket pair; the notifier reads it in the loop.
// One at a time in a process (the handler can reach only one pair).
class HangupSignal : public QObject {
    Q_OBJECT

public:
    explicit HangupSignal(QObject* parent = nullptr);
    ~HangupSignal() override;

signals:
    void received();

private:
    void drain();

    int sockets_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kt
