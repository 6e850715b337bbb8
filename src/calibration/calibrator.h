#pragma once

#include "calibration/calibration_run.h"
#include "calibration/comparison_rules.h"
#include "calibration/settling.h"
#include "exchange/reply_check.h"
#include "modbus/request_frame.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace kt {

class CommControl;

namespace exchange {
class Tracker;
}

namespace calibration {

// Which readings the calibration corrects: every one, only those that fail as found, or none.
enum class AdjustChoice { All, Failed, None };

// What a calibration is asked to do.
struct CalibrationPlan {
    std::vector<int> stations;  // the instruments, in this order
    Reference reference;        // a reference station on the line, or typed values
    ReferenceStandard standard; // what typed values trace to
    ChamberFigures chamber;
    std::map<int, QString> serials; // the instruments' serial numbers by station, where known
    DecisionRule rule{kDefaultTolerances};
    std::chrono::milliseconds settle = kDefaultSettleWindow;
    AdjustChoice adjust = AdjustChoice::All; // None: as found only, nothing written
    // Pause after the as-found comparison with the proposed corrections (correctionsProposed)
    // until confirmCorrections() says whether to write them.
    bool confirm = false;
};

// A settling phase that has not settled after this many windows compares what the last
// window holds, and those readings fail.
inline constexpr int kSettleLimitWindows = 6;

enum class Stage { DeviceInfo, SettlingAsFound, Confirming, Adjusting, SettlingAsLeft };
// ReferenceSilent: the reference station did not answer its first read, or not once in a
// settling phase ("参考站无应答"); nothing is compared with it.
// ImplausibleReference: a typed reference value that every instrument misses by more than
// kImplausibleTolerances tolerances (a typing mistake such as 50 for 500 Lux); nothing is
// written, and endNote() names the quantity and the values.
enum class CalibrationEnd {
    Completed,
    NotOpen,
    Stopped,
    PortClosed,
    LineLost,
    ReferenceSilent,
    ImplausibleReference
};
inline constexpr double kImplausibleTolerances = 10.0;

// Calibrates instruments against a reference on the open port: reads each station's device
// information, polls every station in turn (rows 0 to 8 of each, one cycle after another)
// until every reading has settled over the settling window and compares them as found, writes
// each proposed correction (function 6 at 0x0A00 + n), confirmed by a read-back of its
// register, settles again and compares as left. One request at a time on the event loop, each
// with its own reply window; a reply that checks ends its window early. It sets the receive
// threshold of the open port as it needs it (whoever lent it the line restores it); it ends at
// once when the port is closed under it or the line goes away.
class Calibrator : public QObject {
    Q_OBJECT

public:
    // `exchanges`, when given, follows each of its requests as the main window's are followed.
    explicit Calibrator(CommControl& comm, exchange::Tracker* exchanges = nullptr,
                        QObject* parent = nullptr);
    ~Calibrator() override;

    // False (and ended(NotOpen)) when the port is not open, or when already running.
    bool start(const CalibrationPlan& plan);
    // Ends the run (after the write on the line and its read-back, if one is), aborted for
    // `reason`.
    void stop(AbortReason reason = AbortReason::Stopped);
    bool running() const { return running_; }
    // While correctionsProposed waits for an answer: true writes the proposed corrections and
    // compares as left; false writes nothing and ends with the verdicts as found.
    void confirmCorrections(bool write);
    // While correctionsProposed waits: the operator leaves this reading's proposal unwritten
    // (said as the correction's refusal); the others are written as confirmCorrections says.
    void leaveUnadjusted(std::size_t instrument, Quantity quantity);
    // The settling figures of an instrument's reading (its index in the plan's stations) over
    // the settling window so far; none before two reads of it in this settling phase.
    std::optional<SettlingFigures> settling(std::size_t instrument, Quantity quantity) const;
    Stage stage() const { return stage_; }
    // Why the run ended as it did, when that needs more than its end: empty otherwise.
    const QString& endNote() const { return endNote_; }
    // The calibration so far; whole once ended(Completed).
    const CalibrationRun& run() const { return run_; }

signals:
    void stageEntered(kt::calibration::Stage stage);
    // A line for the operator: a stage begun, the settling's course (at most once a second), a
    // correction written.
    void progressed(const QString& text);
    // The as-found comparison is in run(), with each correction's proposal (or refusal); the
    // line is quiet until confirmCorrections().
    void correctionsProposed();
    // A run that ended before its as-left comparison has run().aborted set.
    void ended(kt::calibration::CalibrationEnd end);

private:
    enum class Kind { DeviceInfo, Read, Write, ReadBack };
    struct Request {
        Kind kind = Kind::Read;
        std::size_t station = 0; // index into stations_
        Quantity quantity = Quantity::Temperature;
        std::uint16_t value = 0; // the register value written
        bool restoring = false;  // the correction as found, written back
    };
    // Rows 0 to 8 of one station, as read at one moment.
    using Rows = std::array<double, kScalingFactorRow + 1>;
    struct StationRead {
        std::int64_t atMs = 0;
        Rows rows{};
    };
    // One poll cycle: every station's read, where it answered.
    using Cycle = std::vector<std::optional<StationRead>>;

    void enter(Stage stage);
    void sendNext();
    void send(const Request& request);
    void onComm();
    void windowPassed();
    void conclude(const QByteArray& bytes);
    // `bytes` without a late echo of the last write at their head.
    QByteArray withoutLateEcho(const QByteArray& bytes) const;
    void concludeDeviceInfo(const Request& request, const QByteArray& bytes, bool ok);
    void concludeRead(const Request& request, const QByteArray& bytes, bool ok);
    void concludeReadBack(const Request& request, const QByteArray& bytes, bool ok);
    void beginSettling(Stage stage);
    void cycleDone();
    bool readingSettled(std::size_t station, Quantity quantity) const;
    std::vector<Sample> samples(std::size_t station, Quantity quantity) const;
    std::vector<Pair> pairs(std::size_t station, Quantity quantity) const;
    ReadingRule readingRule(Quantity quantity) const;
    std::optional<StationRead> lastRead(std::size_t station) const;
    void compareAsFound(bool settled);
    void compareAsLeft(bool settled);
    bool referenceHeard() const;
    // Writes back the correction as found of each reading whose error grew, to compare again;
    // false when there is none.
    bool restoreGrownErrors();
    void proposeCorrections();
    // The typed reference of a quantity that no instrument comes near; empty when none.
    QString implausibleReference() const;
    void queueCorrections();
    void complete();
    void finish(CalibrationEnd end);
    std::optional<AbortReason> abortReasonOf(CalibrationEnd end) const;
    std::int64_t nowMs() const { return clock_.elapsed(); }
    bool isReferenceStation(std::size_t station) const;
    InstrumentResult& instrumentAt(std::size_t station) { return run_.instruments[station]; }
    exchange::ExpectedReply expectedFor(const Request& request) const;

    CommControl& comm_;
    exchange::Tracker* exchanges_;
    CalibrationPlan plan_;
    CalibrationRun run_;
    bool running_ = false;
    Stage stage_ = Stage::DeviceInfo;
    // The instruments, then the reference station if there is one.
    std::vector<int> stations_;
    std::vector<bool> polled_;
    std::deque<Request> queue_;
    std::optional<Request> pending_;
    QTimer window_;
    QElapsedTimer clock_;
    std::int64_t settlingSince_ = 0;
    std::int64_t lastProgressMs_ = 0;
    std::deque<std::pair<std::int64_t, Cycle>> cycles_; // by their start
    Cycle cycle_;
    std::int64_t cycleStart_ = 0;
    // The corrections as found are being written back and compared once more.
    bool restoring_ = false;
    // Stopped while a write was on the line: the run ends once it has been read back.
    bool stopAfterWrite_ = false;
    AbortReason stopReason_ = AbortReason::Stopped;
    QString endNote_;
    // The frame of the request in flight, and of the last write while its echo has not come.
    RequestFrame pendingFrame_{};
    QByteArray unechoedWrite_;
    // Whether the last write was echoed: in its own reply window, or late, at the head of the
    // read-back's reply.
    bool lastWriteEchoed_ = false;
};

} // namespace calibration
} // namespace kt
