/*
 * Turns the calls made around a request into one Ended fact per exchange. requestSent opens an
 * exchange and arms the clock for the end of its reply window. replyHandled, lookForRest or
 * supersede closes it through end, which tells the observers first and emits the signal last. The
 * flag open_ guards these paths, so an exchange is reported once whichever comes first. received_
 * holds what the handler took; bytes still waiting in the line join it only at the close.
 */
#include "exchange_tracker.h"

#include "exchange/reply_payload.h"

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

Tracker::Tracker(LineView& line, Clock& clock, QObject* parent)
    : QObject(parent), line_(line), clock_(clock) {}

// Adding an observer twice has no effect, so it hears each fact once. The pointers are not owned:
// an observer must be removed before it is destroyed.
void Tracker::addObserver(Observer* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void Tracker::removeObserver(Observer* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Adding rate - 1 before the division rounds up: 8 bytes at 9600 baud are 80 bits, 8.33 ms, and
// give 9 ms. A baud rate of 0 or less counts as 1, which keeps the division defined.
std::chrono::milliseconds Tracker::wireTime(int baud, std::size_t bytes) {
    const auto bits = static_cast<long long>(bytes * kBitsPerCharacter);
    const long long rate = std::max(baud, 1);
    return std::chrono::milliseconds((bits * 1000 + rate - 1) / rate);
}

std::chrono::milliseconds Tracker::replyWindow(int baud, std::size_t replyBytes) {
    return wireTime(baud, kRequestBytes + replyBytes) + kTurnaround;
}

// Needs a request to have been sent, since lastRequest_ is dereferenced unchecked.
ReplyCheck Tracker::receivedCheck() const {
    return checkReply(expectedReply(*lastRequest_), asBytes(received_));
}

// Does nothing when no exchange is open, so calling it before the receive set-up and again from
// requestSent reports the old exchange once. The waiting bytes have to be read before that set-up
// discards them.
void Tracker::supersede() {
    if (open_) {
        received_ += line_.waitingBytes();
        end(EndCause::Superseded, receivedCheck());
    }
}

void Tracker::requestSent(const RequestFrame& frame, const Details& details) {
    supersede();
    Request request;
    request.id = nextId_++;
    request.sentAt = clock_.wallNow();
    request.sentSteady = clock_.steadyNow();
    request.purpose = details.purpose;
    request.frame = frame;
    request.device = line_.deviceName();
    request.baud = line_.baudRate();
    request.comNumber = line_.comNumber();
    request.parameter = details.parameter;
    request.typed = details.typed;
    request.typedText = details.typedText;
    request.targetAddress = details.targetAddress;
    lastRequest_ = std::move(request);
    open_ = true;
    received_.clear();
    decoded_ = std::monostate{};
    const auto window = replyWindow(lastRequest_->baud, expectedReply(*lastRequest_).length);
    // The window is counted from the steady clock, so a change of the wall clock cannot stretch or
    // cut it.
    windowEnd_ = lastRequest_->sentSteady + window;
    clock_.callAfter(window, [this] { lookForRest(); });
    for (Observer* observer : observers_) {
        observer->requestSent(*lastRequest_);
    }
}

void Tracker::replyHandled(std::span<const std::uint8_t> bytes, Payload decoded) {
    // Bytes handed over after the exchange has ended are dropped: its Ended has already gone out.
    if (!open_) {
        return;
    }
    received_.append(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<qsizetype>(bytes.size()));
    decoded_ = std::move(decoded);
    const ReplyCheck check = receivedCheck();
    if (check.outcome != Outcome::Short) {
        end(EndCause::Handled, check);
        return;
    }
    // A reply taken before all of it came (a threshold below its length): the rest is looked
    // for once it is due, and at the latest when the reply window has passed.
    const std::size_t expected = expectedReply(*lastRequest_).length;
    // Short of 15 bytes at 9600 baud, the rest needs 16 ms on the wire and is looked for after 36
    // ms. The comparison keeps the unsigned subtraction from wrapping.
    const std::size_t missing = expected > static_cast<std::size_t>(received_.size())
                                    ? expected - static_cast<std::size_t>(received_.size())
                                    : 0;
    const auto restDue = clock_.steadyNow() + wireTime(lastRequest_->baud, missing) + kRestSlack;
    // Arming replaces the call set for the window's end; lookForRest arms that one again if the
    // reply is still short. When the rest is due no earlier than the window's end, the armed call
    // stays as it is. Rounding up keeps the look from coming before the due moment.
    if (restDue < windowEnd_) {
        clock_.callAfter(std::chrono::ceil<std::chrono::milliseconds>(restDue - clock_.steadyNow()),
                         [this] { lookForRest(); });
    }
}

// At the moment the rest of a reply is due, or the reply window's end.
void Tracker::lookForRest() {
    if (!open_) {
        return;
    }
    const QByteArray waiting = line_.waitingBytes();
    // The waiting bytes are joined in a temporary only. They stay in the line, so adding them to
    // received_ at each look would count them twice.
    const ReplyCheck check = checkReply(expectedReply(*lastRequest_), asBytes(received_ + waiting));
    const auto now = clock_.steadyNow();
    if (check.outcome == Outcome::Short && now < windowEnd_) {
        clock_.callAfter(std::chrono::ceil<std::chrono::milliseconds>(windowEnd_ - now),
                         [this] { lookForRest(); });
        return;
    }
    received_ += waiting;
    end(now < windowEnd_ ? EndCause::Handled : EndCause::ReplyWindow, check);
}

// The exchange is closed and the armed call cancelled before anyone is told, and the facts go out
// in a copy. An observer that asks inFlight() therefore already gets false.
void Tracker::end(EndCause cause, const ReplyCheck& check) {
    open_ = false;
    clock_.cancel();
    Ended ended;
    ended.request = *lastRequest_;
    ended.endedAt = clock_.wallNow();
    ended.roundTripMs =
        std::chrono::duration<double, std::milli>(clock_.steadyNow() - ended.request.sentSteady)
            .count();
    ended.received = std::exchange(received_, QByteArray());
    ended.outcome = check.outcome;
    ended.exceptionCode = check.exceptionCode;
    ended.cause = cause;
    // Without observers the payload stays empty even for a good reply, also in the signal.
    // Otherwise the handler's own decoding is used, and the bytes are decoded here only if it gave
    // none.
    if (check.outcome == Outcome::Ok && !observers_.empty()) {
        ended.payload = std::holds_alternative<std::monostate>(decoded_)
                            ? payloadOf(ended.request, asBytes(ended.received))
                            : std::move(decoded_);
    }
    // A moved-from variant still holds its old alternative, so it is emptied explicitly.
    decoded_ = std::monostate{};
    // Confirmations are worked out first but delivered after exchangeEnded, so observers know the
    // read before they hear what it confirmed.
    const std::vector<Confirmation> confirmations = writeChecks_.noteEnded(ended);
    for (Observer* observer : observers_) {
        observer->exchangeEnded(ended);
    }
    for (const Confirmation& confirmation : confirmations) {
        for (Observer* observer : observers_) {
            observer->writeChecked(confirmation);
        }
    }
    // The local variable hides the signal of the same name, hence this->.
    emit this->ended(ended);
}

void Tracker::portOpened() {
    reportPort(PortState::Opened);
}

// The open exchange ends first, so observers receive its Ended before the port event.
void Tracker::portClosing() {
    supersede();
    reportPort(PortState::Closed);
}

void Tracker::portOpenFailed() {
    reportPort(PortState::Failed);
}

void Tracker::portLost() {
    supersede();
    reportPort(PortState::Lost);
}

void Tracker::reportPort(PortState state) {
    const PortEvent event{clock_.wallNow(), state, line_.deviceName(), line_.baudRate(),
                          line_.comNumber()};
    for (Observer* observer : observers_) {
        observer->portChanged(event);
    }
}

} // namespace kt::exchange
