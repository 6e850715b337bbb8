#include "exchange_tracker.h"

#include "serial/comm_control.h"

#include <algorithm>

namespace kt::exchange {

namespace {

// Start bit, eight data bits, stop bit.
constexpr int kBitsPerCharacter = 10;
constexpr std::size_t kRequestBytes = 8;

std::span<const std::uint8_t> asBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

} // namespace

Tracker::Tracker(CommControl& comm, QObject* parent) : QObject(parent), comm_(comm) {
    replyWindow_.setSingleShot(true);
    connect(&replyWindow_, &QTimer::timeout, this, &Tracker::windowPassed);
    connect(&comm_, &CommControl::portOpened, this, [this] { reportPort(PortState::Opened); });
    connect(&comm_, &CommControl::portClosing, this, [this] {
        supersede();
        reportPort(PortState::Closed);
    });
    connect(&comm_, &CommControl::portOpenFailed, this, [this] { reportPort(PortState::Failed); });
    connect(&comm_, &CommControl::portLost, this, [this] {
        supersede();
        reportPort(PortState::Failed);
    });
}

void Tracker::addObserver(Observer* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void Tracker::removeObserver(Observer* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

std::chrono::milliseconds Tracker::replyWindow(int baud, std::size_t replyBytes) {
    const auto bits = static_cast<long long>((kRequestBytes + replyBytes) * kBitsPerCharacter);
    const long long wireMs = (bits * 1000 + std::max(baud, 1) - 1) / std::max(baud, 1);
    return std::chrono::milliseconds(wireMs) + kTurnaround;
}

ReplyCheck Tracker::receivedCheck() const {
    return checkReply(expectedReply(*lastRequest_), asBytes(received_));
}

void Tracker::supersede() {
    if (open_) {
        received_ += comm_.waitingBytes();
        end(EndCause::Superseded, receivedCheck());
    }
}

void Tracker::requestSent(const RequestFrame& frame, const Details& details) {
    supersede();
    Request request;
    request.id = nextId_++;
    request.sentAt = WallClock::now();
    request.sentSteady = SteadyClock::now();
    request.purpose = details.purpose;
    request.frame = frame;
    request.device = comm_.deviceName();
    request.baud = comm_.baudRate();
    request.comNumber = comm_.commPort();
    request.parameter = details.parameter;
    request.typed = details.typed;
    request.typedText = details.typedText;
    request.targetAddress = details.targetAddress;
    lastRequest_ = std::move(request);
    open_ = true;
    received_.clear();
    payload_ = std::monostate{};
    replyWindow_.start(replyWindow(lastRequest_->baud, expectedReply(*lastRequest_).length));
    for (Observer* observer : observers_) {
        observer->requestSent(*lastRequest_);
    }
}

void Tracker::replyHandled(std::span<const std::uint8_t> bytes, Payload payload) {
    if (!open_) {
        return;
    }
    received_.append(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<qsizetype>(bytes.size()));
    if (!std::holds_alternative<std::monostate>(payload)) {
        payload_ = std::move(payload);
    }
    // A reply taken before all of it came (a threshold below its length) waits for the rest
    // until the reply window has passed.
    const ReplyCheck check = receivedCheck();
    if (check.outcome != Outcome::Short) {
        end(EndCause::Handled, check);
    }
}

void Tracker::windowPassed() {
    if (open_) {
        received_ += comm_.waitingBytes();
        end(EndCause::ReplyWindow, receivedCheck());
    }
}

void Tracker::end(EndCause cause, const ReplyCheck& check) {
    open_ = false;
    replyWindow_.stop();
    Ended ended;
    ended.request = *lastRequest_;
    ended.endedAt = WallClock::now();
    ended.roundTripMs =
        std::chrono::duration<double, std::milli>(SteadyClock::now() - ended.request.sentSteady)
            .count();
    ended.received = std::exchange(received_, QByteArray());
    ended.outcome = check.outcome;
    ended.exceptionCode = check.exceptionCode;
    ended.cause = cause;
    if (check.outcome == Outcome::Ok) {
        ended.payload = std::move(payload_);
    }
    payload_ = std::monostate{};
    const std::vector<Confirmation> confirmations = writeChecks_.noteEnded(ended);
    for (Observer* observer : observers_) {
        observer->exchangeEnded(ended);
    }
    for (const Confirmation& confirmation : confirmations) {
        for (Observer* observer : observers_) {
            observer->writeChecked(confirmation);
        }
    }
}

void Tracker::reportPort(PortState state) {
    const PortEvent event{WallClock::now(), state, comm_.deviceName(), comm_.baudRate(),
                          comm_.commPort()};
    for (Observer* observer : observers_) {
        observer->portChanged(event);
    }
}

} // namespace kt::exchange
