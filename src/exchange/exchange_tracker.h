#pragma once

#include "exchange/exchange_facts.h"
#include "exchange/reply_check.h"
#include "exchange/write_checks.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>
#include <span>
#include <vector>

namespace kt {

class CommControl;

namespace exchange {

// Follows each exchange from its request to its end and tells the observers. An exchange
// ends when the receive handler has taken a reply that checks as a frame, when the next
// request is sent or the port closes, or when its reply window has passed; at its end the
// bytes that the receive threshold kept from the handler are looked at too (without taking
// them). It only watches: the line and the window behave as they would without it.
class Tracker : public QObject {
    Q_OBJECT

public:
    // The instrument's turnaround and a USB adapter's latency (up to 16 ms each way), on top
    // of the request's and the reply's time on the wire.
    static constexpr std::chrono::milliseconds kTurnaround{100};

    explicit Tracker(CommControl& comm, QObject* parent = nullptr);

    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);

    // The time a request and its complete reply of `replyBytes` take at `baud`, plus the
    // turnaround.
    static std::chrono::milliseconds replyWindow(int baud, std::size_t replyBytes);

    // What a request sent now carries besides its frame.
    struct Details {
        Purpose purpose = Purpose::Read;
        int parameter = -1;
        double typed = 0.0;
        QString typedText{};
        int targetAddress = -1;
    };

    // Before a request's receive set-up discards what has arrived: the open exchange ends.
    void supersede();
    // A request frame has been handed to the line.
    void requestSent(const RequestFrame& frame, const Details& details);
    // The receive handler took `bytes`; `payload` is what its decoder made of them.
    void replyHandled(std::span<const std::uint8_t> bytes, Payload payload);

    // The last request sent, if any: the one a reply is checked against.
    const std::optional<Request>& lastRequest() const { return lastRequest_; }
    // Whether anyone listens; the receive handler builds payloads only then.
    bool observed() const { return !observers_.empty(); }

private:
    // What the bytes received so far are, against the open request.
    ReplyCheck receivedCheck() const;
    void end(EndCause cause, const ReplyCheck& check);
    void windowPassed();
    void reportPort(PortState state);

    CommControl& comm_;
    std::vector<Observer*> observers_;
    std::optional<Request> lastRequest_;
    bool open_ = false;
    QByteArray received_;
    Payload payload_;
    QTimer replyWindow_;
    WriteChecks writeChecks_;
    std::uint64_t nextId_ = 1;
};

} // namespace exchange
} // namespace kt
