#pragma once

#include "record/record_pusher.h"

#include <QObject>
#include <QString>

class QThread;

namespace kt::record {

class RecordStore;

// The shared record of a bench's store: the pusher on a thread of its own, and what it finds
// said in one line for the record tab (and on standard error when the server is away, refuses
// or cannot be used, once for each such change, and when it is back).
class SharedRecord : public QObject {
    Q_OBJECT

public:
    // Shares what `store` records with the server of `uri` under `benchName`; the store must
    // be recording. Say `state()` when it is not.
    SharedRecord(RecordStore& store, const QString& uri, const QString& benchName);
    ~SharedRecord() override;

    const QString& state() const { return text_; }
    // What the pusher last found (Connecting until it has said).
    const SharedState& found() const { return found_; }

    // The state in the record tab's words.
    static QString describe(const SharedState& state);

signals:
    void stateChanged(const QString& text);

private:
    void show(const SharedState& state);

    RecordStore& store_;
    QThread* thread_ = nullptr;
    QString text_;
    SharedState found_;
    bool troubleSaid_ = false;
};

} // namespace kt::record
