#include "finder.h"

#include "exchange/exchange_tracker.h"
#include "modbus/instrument_protocol.h"
#include "operations/reply_decoders.h"
#include "serial/comm_control.h"

namespace kt::find {

namespace {

// The shortest reply there is, an exception: from this many bytes on each arrival is checked.
constexpr int kShortestReply = 5;

std::span<const std::uint8_t> asBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

QString settingsAt(int baud) {
    return QStringLiteral("%1,N,8,1").arg(baud);
}

bool isFind(exchange::Outcome outcome) {
    return outcome == exchange::Outcome::Ok || outcome == exchange::Outcome::Exception;
}

// The whole reply that checks at the head of `bytes`, from whichever station, to a probe or a
// device information read (or their exception): its length (0 when none heads them) and the
// function it answers.
struct HeadReply {
    std::size_t length = 0;
    std::uint8_t function = 0;
};

HeadReply headReply(std::span<const std::uint8_t> bytes) {
    constexpr auto kException = static_cast<std::size_t>(kShortestReply);
    for (const std::uint8_t function :
         {protocol::kReadHoldingRegisters, protocol::kReadDeviceInfo}) {
        const std::size_t whole =
            function == protocol::kReadDeviceInfo ? deviceInfoReplyLength() : probeReplyLength();
        if (bytes.size() >= whole &&
            exchange::checkReply({std::nullopt, function, whole}, bytes.first(whole)).outcome ==
                exchange::Outcome::Ok) {
            return {whole, function};
        }
        if (bytes.size() >= kException &&
            exchange::checkReply({std::nullopt, function, kException}, bytes.first(kException))
                    .outcome == exchange::Outcome::Exception) {
            return {kException, function};
        }
    }
    return {};
}

// Several instruments that answer the same request drive the line at once, and the tool
// receives the AND of their replies: alike in length, station (when they share it), function
// and byte count, those survive, and only the readings and the CRC are garbled.
bool isSeveralAtOnce(const exchange::ExpectedReply& expected, const QByteArray& bytes) {
    if (static_cast<std::size_t>(bytes.size()) != expected.length || bytes.size() < 3) {
        return false;
    }
    const auto station = static_cast<std::uint8_t>(bytes[0]);
    const auto function = static_cast<std::uint8_t>(bytes[1]);
    const int registerBytes = static_cast<std::uint8_t>(bytes[2]);
    return (!expected.station || station == *expected.station) && function == expected.function &&
           protocol::registerReplyLength(registerBytes / 2) == static_cast<int>(expected.length);
}

} // namespace

// A reply that came after its own window heads the bytes of a later request: it is a whole
// frame that checks and names another station than the one asked, or answers another function
// (the register read before the device information read of the same station).
Finder::Received Finder::splitLateReplies(const Probe& probe, const QByteArray& bytes) const {
    Received received{bytes, {}};
    const exchange::ExpectedReply expected = expectedFor(probe);
    if (!expected.station) {
        // The address read: any station may answer it.
        return received;
    }
    while (!received.own.isEmpty()) {
        const HeadReply head = headReply(asBytes(received.own));
        const auto named = static_cast<std::uint8_t>(received.own[0]);
        if (head.length == 0 ||
            (named == *expected.station && head.function == expected.function)) {
            break;
        }
        received.lateStations.push_back(named);
        received.own.remove(0, static_cast<qsizetype>(head.length));
    }
    return received;
}

Finder::Finder(CommControl& comm, exchange::Tracker* exchanges, QObject* parent)
    : QObject(parent), comm_(comm), exchanges_(exchanges) {
    window_.setSingleShot(true);
    window_.setTimerType(Qt::PreciseTimer);
    connect(&window_, &QTimer::timeout, this, &Finder::windowPassed);
    connect(&comm_, &CommControl::OnComm, this, &Finder::onComm);
    connect(&comm_, &CommControl::portClosing, this, [this] {
        if (!changingBaud_) {
            finish(FindEnd::PortClosed);
        }
    });
    connect(&comm_, &CommControl::portLost, this, [this] { finish(FindEnd::LineLost); });
}

// Ending with the program: the port goes with it, so nothing is given back or reported.
Finder::~Finder() = default;

bool Finder::start(const FindPlan& plan) {
    if (running_) {
        return false;
    }
    if (!comm_.portOpen()) {
        emit ended(FindEnd::NotOpen);
        return false;
    }
    plan_ = plan;
    if (plan_.bauds.empty()) {
        plan_.bauds = toolBaudRates();
    }
    running_ = true;
    finds_ = 0;
    queue_.clear();
    comm_.setInputLen(0);
    comm_.setRThreshold(kShortestReply);
    if (!moveToBaud(0)) {
        return false;
    }
    reportProgress();
    sendNext();
    return true;
}

void Finder::stop() {
    finish(FindEnd::Stopped);
}

void Finder::sendNext() {
    while (running_) {
        if (!queue_.empty()) {
            const Probe probe = queue_.front();
            queue_.pop_front();
            send(probe);
            return;
        }
        if (doneAtBaud_ < stepsPerBaud(plan_)) {
            const int station = plan_.stations ? plan_.stations->first + doneAtBaud_
                                               : protocol::kAddressQueryStation;
            send({ProbeKind::Scan, station, {}});
            return;
        }
        if (baudIndex_ + 1 >= plan_.bauds.size()) {
            finish(FindEnd::Completed);
            return;
        }
        moveToBaud(baudIndex_ + 1);
    }
}

bool Finder::moveToBaud(std::size_t index) {
    baudIndex_ = index;
    doneAtBaud_ = 0;
    settled_.clear();
    const QString settings = settingsAt(baud());
    if (comm_.settings() == settings) {
        comm_.setInBufferCount(0);
        return true;
    }
    changingBaud_ = true;
    comm_.setPortOpen(false);
    comm_.setSettings(settings);
    const bool opened = comm_.setPortOpen(true);
    changingBaud_ = false;
    if (!opened) {
        // The device that was open a moment ago is gone.
        finish(FindEnd::LineLost);
    }
    return opened;
}

void Finder::send(const Probe& probe) {
    const bool quick = !plan_.stations;
    const auto station = static_cast<std::uint8_t>(probe.station);
    RequestFrame frame{};
    std::chrono::milliseconds window{};
    exchange::Purpose purpose =
        quick ? exchange::Purpose::FindAddressRead : exchange::Purpose::FindProbe;
    switch (probe.kind) {
    case ProbeKind::Scan:
        frame = quick ? addressReadFrame() : registerProbeFrame(station);
        window = shortWindow(baud(), probeReplyLength());
        break;
    case ProbeKind::Retry:
        frame = quick ? addressReadFrame() : registerProbeFrame(station);
        window = normalWindow(baud(), probeReplyLength());
        break;
    case ProbeKind::DeviceInfo:
        frame = deviceInfoFrame(station);
        window = normalWindow(baud(), deviceInfoReplyLength());
        purpose = exchange::Purpose::FindDeviceInfo;
        break;
    }
    pending_ = probe;
    lettingFinish_ = false;
    comm_.whenSilent([this, frame, window, purpose] {
        if (!running_ || !pending_) {
            return;
        }
        if (!comm_.setOutput(frame)) {
            finish(FindEnd::LineLost);
            return;
        }
        if (exchanges_ != nullptr) {
            exchanges_->requestSent(frame, {.purpose = purpose});
        }
        window_.start(window);
    });
}

exchange::ExpectedReply Finder::expectedFor(const Probe& probe) const {
    const auto station = static_cast<std::uint8_t>(probe.station);
    if (probe.kind == ProbeKind::DeviceInfo) {
        return {station, protocol::kReadDeviceInfo, deviceInfoReplyLength()};
    }
    // Any instrument answers the address read from its own address.
    return {plan_.stations ? std::optional<std::uint8_t>(station) : std::nullopt,
            protocol::kReadHoldingRegisters, probeReplyLength()};
}

void Finder::onComm() {
    // Before its request has gone out (the line not yet silent) nothing answers a probe.
    if (!running_ || !pending_ || !window_.isActive() ||
        comm_.commEvent() != CommControl::kEvReceive) {
        return;
    }
    const QByteArray own = splitLateReplies(*pending_, comm_.waitingBytes()).own;
    if (isFind(exchange::checkReply(expectedFor(*pending_), asBytes(own)).outcome)) {
        window_.stop();
        conclude(comm_.input());
    }
}

// A reply that began within the window is let finish once, so that it is not cut in two and
// judged wrong in its halves.
void Finder::windowPassed() {
    if (!running_ || !pending_) {
        return;
    }
    const QByteArray own = splitLateReplies(*pending_, comm_.waitingBytes()).own;
    const exchange::ExpectedReply expected = expectedFor(*pending_);
    if (!lettingFinish_ && !own.isEmpty() &&
        exchange::checkReply(expected, asBytes(own)).outcome == exchange::Outcome::Short) {
        lettingFinish_ = true;
        window_.start(
            restOfReplyWindow(baud(), expected.length - static_cast<std::size_t>(own.size())));
        return;
    }
    conclude(comm_.input());
}

// Bytes that came after a probe's window stay on the line and are taken with the next probe:
// a late reply from another station brings that station a retry, and the bytes after it are
// judged against the station asked.
void Finder::conclude(const QByteArray& received) {
    const Probe probe = *pending_;
    pending_.reset();
    if (exchanges_ != nullptr) {
        exchanges_->replyHandled(asBytes(received));
    }
    const auto [bytes, lateStations] = splitLateReplies(probe, received);
    for (const int station : lateStations) {
        queueRetryInRange(station);
    }
    const exchange::ReplyCheck check = exchange::checkReply(expectedFor(probe), asBytes(bytes));
    if (probe.kind == ProbeKind::DeviceInfo) {
        concludeDeviceInfo(probe, bytes, check);
    } else {
        concludeScan(probe, bytes, check);
    }
    if (!running_) {
        return;
    }
    if (probe.kind == ProbeKind::Scan) {
        ++doneAtBaud_;
        reportProgress();
    }
    sendNext();
}

void Finder::concludeScan(const Probe& probe, const QByteArray& bytes,
                          const exchange::ReplyCheck& check) {
    if (bytes.isEmpty()) {
        // A retry that hears nothing: the first answer was a noise burst.
        return;
    }
    const int station = plan_.stations ? probe.station : static_cast<std::uint8_t>(bytes[0]);
    if (isFind(check.outcome)) {
        if (settled_.insert(station).second || probe.kind == ProbeKind::Retry) {
            const Answer answer =
                check.outcome == exchange::Outcome::Ok ? Answer::Reply : Answer::Exception;
            queueDeviceInfo({station, baud(), answer, check.exceptionCode, {}});
        }
        return;
    }
    if (check.outcome == exchange::Outcome::WrongStation) {
        queueRetryInRange(static_cast<std::uint8_t>(bytes[0]));
        return;
    }
    if (probe.kind == ProbeKind::Scan) {
        queueRetry(probe.station);
        return;
    }
    const Answer answer =
        isSeveralAtOnce(expectedFor(probe), bytes) ? Answer::SeveralAtOnce : Answer::WrongSettings;
    report({probe.station, baud(), answer, std::nullopt, {}});
}

void Finder::concludeDeviceInfo(const Probe& probe, const QByteArray& bytes,
                                const exchange::ReplyCheck& check) {
    Found find = probe.find;
    if (check.outcome == exchange::Outcome::Ok) {
        // The instrument pads its text with blanks.
        find.deviceInfo = deviceInfoText(asBytes(bytes)).value_or(QString()).trimmed();
    }
    report(find);
}

void Finder::queueRetry(int station) {
    if (settled_.insert(station).second) {
        queue_.push_back({ProbeKind::Retry, station, {}});
    }
}

void Finder::queueRetryInRange(int station) {
    if (plan_.stations && station >= plan_.stations->first && station <= plan_.stations->last) {
        queueRetry(station);
    }
}

void Finder::queueDeviceInfo(const Found& find) {
    queue_.push_front({ProbeKind::DeviceInfo, find.station, find});
}

void Finder::report(const Found& find) {
    ++finds_;
    emit found(find);
    if (plan_.stopAtFirstFind) {
        finish(FindEnd::FirstFound);
    }
}

void Finder::reportProgress() {
    const int done = static_cast<int>(baudIndex_) * stepsPerBaud(plan_) + doneAtBaud_;
    emit progressed({done, totalSteps(plan_), timeLeft(plan_, baudIndex_, doneAtBaud_), finds_});
}

void Finder::finish(FindEnd end) {
    if (!running_) {
        return;
    }
    running_ = false;
    window_.stop();
    pending_.reset();
    queue_.clear();
    emit ended(end);
}

} // namespace kt::find
