#pragma once

#include "pty_pair.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSocketNotifier>

#include <memory>

// A test instrument that answers every register read with registers 0, 1, 2 ... (register k
// holds k), unless told to stay silent; it notes when each request arrived.
class AnsweringInstrument : public QObject {
    Q_OBJECT

public:
    AnsweringInstrument();

    PtyPair& line() { return line_; }
    void setSilent(bool silent) { silent_ = silent; }
    // Milliseconds since construction at which each complete request arrived.
    const QList<qint64>& requestTimes() const { return requestTimes_; }
    int answered() const { return answered_; }
    // Every request that arrived was a well-formed frame with a good CRC.
    bool onlyGoodFrames() const { return badFrames_ == 0; }

private:
    void takeRequests();

    PtyPair line_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QElapsedTimer clock_;
    QByteArray pending_;
    QList<qint64> requestTimes_;
    int answered_ = 0;
    int badFrames_ = 0;
    bool silent_ = false;
};
