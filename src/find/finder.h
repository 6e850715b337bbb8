#pragma once

#include "exchange/reply_check.h"
#include "find/find_plan.h"
#include "find/find_result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <vector>

namespace kt {

class CommControl;

namespace exchange {
class Tracker;
}

namespace find {

// Searches the line for instruments: the quick find (the address read at each baud rate) or
// the full scan (a least register read to each station), then the device information of each
// one found. One request at a time on the event loop: the reply window is a timer, a reply
// that checks ends it early. It sets the receive threshold and the baud rate of the open port as
// it needs them (whoever lent it the line restores them); it ends at once when the port is
// closed under it or the line goes away.
class Finder : public QObject {
    Q_OBJECT

public:
    // `exchanges`, when given, follows each of its requests as the main window's are followed.
    explicit Finder(CommControl& comm, exchange::Tracker* exchanges = nullptr,
                    QObject* parent = nullptr);
    ~Finder() override;

    // Starts the search; false (and ended(NotOpen)) when the port is not open.
    bool start(const FindPlan& plan);
    void stop();
    bool running() const { return running_; }
    const FindPlan& plan() const { return plan_; }

signals:
    void found(const kt::find::Found& found);
    void progressed(const kt::find::FindProgress& progress);
    void ended(kt::find::FindEnd end);

private:
    enum class ProbeKind { Scan, Retry, DeviceInfo };
    struct Probe {
        ProbeKind kind = ProbeKind::Scan;
        // The station asked; the address read asks station 250 and finds the one that answers.
        int station = 0;
        // For a device information read: the find it completes.
        Found find;
    };

    // The bytes received for a probe: the late replies of other stations split off their head.
    struct Received {
        QByteArray own;
        std::vector<int> lateStations;
    };
    Received splitLateReplies(const Probe& probe, const QByteArray& bytes) const;

    void sendNext();
    bool moveToBaud(std::size_t index);
    void send(const Probe& probe);
    void onComm();
    void windowPassed();
    void conclude(const QByteArray& received);
    void concludeScan(const Probe& probe, const QByteArray& bytes,
                      const exchange::ReplyCheck& check);
    void concludeDeviceInfo(const Probe& probe, const QByteArray& bytes,
                            const exchange::ReplyCheck& check);
    void report(const Found& find);
    void queueRetry(int station);
    // A retry of a station named by a reply, when the full scan reaches it.
    void queueRetryInRange(int station);
    void queueDeviceInfo(const Found& find);
    void reportProgress();
    void finish(FindEnd end);
    int baud() const { return plan_.bauds[baudIndex_]; }
    exchange::ExpectedReply expectedFor(const Probe& probe) const;

    CommControl& comm_;
    exchange::Tracker* exchanges_;
    FindPlan plan_;
    bool running_ = false;
    // While the search itself closes and opens the port at another rate.
    bool changingBaud_ = false;
    QTimer window_;
    std::optional<Probe> pending_;
    // The pending probe's window was drawn out for a reply still arriving.
    bool lettingFinish_ = false;
    std::size_t baudIndex_ = 0;
    int doneAtBaud_ = 0;
    int finds_ = 0;
    // Retries and device information reads, sent before the next step.
    std::deque<Probe> queue_;
    // Stations at this baud rate that have been found or are retried: each is reported once.
    std::set<int> settled_;
};

} // namespace find
} // namespace kt
