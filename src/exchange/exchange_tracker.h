#pragma once

#include "exchange/exchange_facts.h"
#include "exchange/line_view.h"
#include "exchange/reply_check.h"
#include "exchange/write_checks.h"

#include <QObject>

#include <chrono>
#include <optional>
#include <span>
#include <vector>

namespace kt::exchange {

// Follows each exchange from its request to its end and tells the observers. An exchange is in
// flight from its request until it ends: when the receive handler has taken a reply that checks
// as a frame, when the rest of a reply taken in part has come, when the next request is sent or
// the port closes, or when its reply window has passed. At its end the bytes that the receive
// threshold kept from the handler are looked at too (without taking them). It only watches:
// the line and the window behave as they would without it.
class Tracker : public QObject {
    Q_OBJECT

public:
    // The instrument's turnaround and a USB adapter's latency (up to 16 ms each way), on top
    // of the request's and the reply's time on the wire.
    static constexpr std::chrono::milliseconds kTurnaround{100};
    // After a reply taken in part, the rest is looked for once it is due on the wire and this
    // much later (a USB adapter hands bytes over in batches).
    static constexpr std::chrono::milliseconds kRestSlack{20};

    Tracker(LineView& line, Clock& clock, QObject* parent = nullptr);

    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);

    // The time a request and its complete reply of `replyBytes` take at `baud`, plus the
    // turnaround.
    static std::chrono::milliseconds replyWindow(int baud, std::size_t replyBytes);
    // The time `bytes` characters take on the wire at `baud`, rounded up.
    static std::chrono::milliseconds wireTime(int baud, std::size_t bytes);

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
    // The receive handler took `bytes`; `decoded`, when not empty, is what it made of them
    // (the readings it showed), so that they are not decoded again at the exchange's end.
    void replyHandled(std::span<const std::uint8_t> bytes, Payload decoded = {});
    // Whether anyone listens: the receive handler builds the payload only then.
    bool observed() const { return !observers_.empty(); }

    // The port's state, as the line reports it.
    void portOpened();
    void portClosing();
    void portOpenFailed();
    void portLost();

    // Whether a request waits for its reply, and which.
    bool inFlight() const { return open_; }
    // The last request sent, if any: the one a reply is checked against.
    const std::optional<Request>& lastRequest() const { return lastRequest_; }

signals:
    // After the observers: how the exchange ended, for the controller that sent it.
    void ended(const kt::exchange::Ended& ended);

private:
    // What the bytes received so far are, against the open request.
    ReplyCheck receivedCheck() const;
    void lookForRest();
    void end(EndCause cause, const ReplyCheck& check);
    void reportPort(PortState state);

    LineView& line_;
    Clock& clock_;
    std::vector<Observer*> observers_;
    std::optional<Request> lastRequest_;
    bool open_ = false;
    QByteArray received_;
    Payload decoded_;
    SteadyClock::time_point windowEnd_;
    WriteChecks writeChecks_;
    std::uint64_t nextId_ = 1;
};

} // namespace kt::exchange
