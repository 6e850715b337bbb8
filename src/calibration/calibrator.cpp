/*
 * Runs a calibration as a chain of single requests on the serial line, driven by events instead of
 * a loop. start fills the queue, sendNext sends its front, and a reply or an expired window leads
 * through conclude back to sendNext. When the queue is empty the stage decides what follows:
 * device information, settling and comparing as found, an optional confirmation, the writes, then
 * settling and comparing as left, with at most one more round to undo corrections that made an
 * error grow. Results gather in run_, and finish ends a started run, whatever the cause.
 */
#include "calibrator.h"

#include "exchange/exchange_tracker.h"
#include "find/find_plan.h"
#include "modbus/instrument_protocol.h"
#include "modbus/request_frame.h"
#include "operations/parameter_encoding.h"
#include "operations/register_table.h"
#include "operations/reply_decoders.h"
#include "serial/comm_control.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace kt::calibration {

namespace {

// The shortest reply there is, an exception: from this many bytes on each arrival is checked.
constexpr int kShortestReply = 5;
// Rows 0 to 8, so 9 registers: a single request brings the four readings, their four corrections
// and the scaling factor, so a cycle costs one exchange per station.
constexpr int kReadRows = kScalingFactorRow + 1;
constexpr std::int64_t kProgressEveryMs = 1000;

// A view, not a copy: it holds only while the byte array lives and is not changed, so it is passed
// straight into a call and not stored.
std::span<const std::uint8_t> asBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

QByteArray bytesOf(const RequestFrame& frame) {
    return {reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())};
}

// High byte first, as Modbus sends registers: 0x01 0x2C gives 300. The inner casts keep a byte of
// 0x80 or more from being sign-extended. The caller makes sure that both bytes exist.
std::uint16_t wordAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

// Where a correction is written. Its distance from the first parameter row is added to the first
// parameter register; the read-back in send uses the row number itself as the address, so the two
// must not be swapped.
std::uint16_t parameterRegister(Quantity quantity) {
    return static_cast<std::uint16_t>(protocol::kFirstParameterRegister +
                                      (correctionRow(quantity) - protocol::kFirstParameterRow));
}

int parameterIndex(Quantity quantity) {
    return correctionRow(quantity) - protocol::kFirstParameterRow;
}

// The baud rate of "9600,N,8,1".
int baudOf(const QString& settings) {
    // Text that is not a number gives 0. The result is recorded in the run and also sets the
    // length of the reply windows.
    return settings.section(u',', 0, 0).toInt();
}

} // namespace

Calibrator::Calibrator(CommControl& comm, exchange::Tracker* exchanges, QObject* parent)
    : QObject(parent), comm_(comm), exchanges_(exchanges) {
    // One shot per request: the window is started anew after each frame has gone out, and stopped
    // when a whole reply comes earlier.
    window_.setSingleShot(true);
    window_.setTimerType(Qt::PreciseTimer);
    connect(&window_, &QTimer::timeout, this, &Calibrator::windowPassed);
    connect(&comm_, &CommControl::OnComm, this, &Calibrator::onComm);
    // The port can close or be lost at any moment, also with no run in progress; finish then
    // returns without a signal.
    connect(&comm_, &CommControl::portClosing, this,
            [this] { finish(CalibrationEnd::PortClosed); });
    connect(&comm_, &CommControl::portLost, this, [this] { finish(CalibrationEnd::LineLost); });
}

// Ending with the program: the port goes with it, so nothing is given back or reported.
Calibrator::~Calibrator() = default;

// Returns false without a signal while a run is in progress, so that run goes on untouched. With
// the port closed it reports NotOpen and leaves the previous results in run_. Otherwise the new
// run replaces them.
bool Calibrator::start(const CalibrationPlan& plan) {
    if (running_) {
        return false;
    }
    if (!comm_.portOpen()) {
        emit ended(CalibrationEnd::NotOpen);
        return false;
    }
    plan_ = plan;
    // Reset for each run, since stop stores its reason even when nothing is running.
    stopReason_ = AbortReason::Stopped;
    run_ = CalibrationRun{};
    run_.startedAtMs = QDateTime::currentMSecsSinceEpoch();
    run_.utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    run_.device = comm_.deviceName();
    run_.comNumber = comm_.commPort();
    run_.baud = baudOf(comm_.settings());
    run_.reference = plan.reference;
    run_.standard = plan.standard;
    run_.chamber = plan.chamber;
    run_.rule = plan.rule;
    run_.settleSeconds =
        static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(plan.settle).count());
    run_.adjusted = plan.adjust != AdjustChoice::None;
    restoring_ = false;
    stations_ = plan.stations;
    for (const int station : plan.stations) {
        InstrumentResult instrument;
        instrument.station = station;
        if (const auto serial = plan.serials.find(station); serial != plan.serials.end()) {
            instrument.serialNumber = serial->second;
        }
        run_.instruments.push_back(instrument);
    }
    // The reference goes last, behind the instruments. An index below run_.instruments.size() is
    // therefore an instrument in both lists, and back() of polled_ or of a cycle is the reference.
    // With stations 1, 2 and reference 9, the indexes are 0, 1 and 2.
    if (plan.reference.station) {
        stations_.push_back(*plan.reference.station);
    }
    // False until a station has answered the device information request; after that only stations
    // marked true are polled for readings.
    polled_.assign(stations_.size(), false);
    comm_.setInputLen(0);
    comm_.setRThreshold(kShortestReply);
    comm_.setInBufferCount(0);
    clock_.start();
    running_ = true;
    endNote_.clear();
    enter(Stage::DeviceInfo);
    for (std::size_t station = 0; station < stations_.size(); ++station) {
        queue_.push_back({Kind::DeviceInfo, station});
    }
    sendNext();
    return true;
}

// A write on the line is let end, with its read-back, so that what the instrument holds is known.
void Calibrator::stop(AbortReason reason) {
    stopReason_ = reason;
    // pending_ is set before the write leaves, and conclude puts the read-back in its place at
    // once, so this test covers the pair from end to end. conclude then ends the run after the
    // read-back.
    if (running_ && pending_ &&
        (pending_->kind == Kind::Write || pending_->kind == Kind::ReadBack)) {
        stopAfterWrite_ = true;
        return;
    }
    finish(CalibrationEnd::Stopped);
}

bool Calibrator::isReferenceStation(std::size_t station) const {
    return station >= run_.instruments.size();
}

// Sets the stage and announces it, but queues nothing: the caller fills the queue and calls
// sendNext afterwards.
void Calibrator::enter(Stage stage) {
    stage_ = stage;
    emit stageEntered(stage);
    switch (stage) {
    case Stage::DeviceInfo:
        emit progressed(tr("读设备信息"));
        break;
    case Stage::SettlingAsFound:
        emit progressed(tr("等待读数稳定（校准前）"));
        break;
    case Stage::Confirming:
        emit progressed(tr("等待确认修正值"));
        break;
    case Stage::Adjusting:
        emit progressed(tr("写入校准值"));
        break;
    case Stage::SettlingAsLeft:
        emit progressed(tr("等待读数稳定（校准后）"));
        break;
    }
}

// Sends the next queued request or, when the queue has run dry, moves the run on by its stage.
// Requests for a stage must be queued before this is called, or the stage counts as done.
void Calibrator::sendNext() {
    if (!running_) {
        return;
    }
    if (!queue_.empty()) {
        const Request request = queue_.front();
        queue_.pop_front();
        send(request);
        return;
    }
    switch (stage_) {
    case Stage::DeviceInfo: {
        // The reference is the last station, so its answer is the last flag. Without it no
        // comparison is possible, and the run ends before any reading is taken.
        const bool referenceAnswered = !plan_.reference.station || polled_.back();
        const bool anyInstrument =
            std::any_of(run_.instruments.begin(), run_.instruments.end(),
                        [](const InstrumentResult& instrument) { return instrument.answered; });
        if (!referenceAnswered) {
            emit progressed(tr("参考站 %1 无应答").arg(*plan_.reference.station));
            finish(CalibrationEnd::ReferenceSilent);
            return;
        }
        if (!anyInstrument) {
            for (InstrumentResult& instrument : run_.instruments) {
                instrument.answered = false;
            }
            // No instrument answered, which is a result and not an abort: the run ends as
            // completed, with the verdicts formed from instruments that did not answer.
            complete();
            return;
        }
        beginSettling(Stage::SettlingAsFound);
        return;
    }
    case Stage::SettlingAsFound:
    case Stage::SettlingAsLeft:
        cycleDone();
        return;
    // Nothing goes out while the operator decides; confirmCorrections starts the line again.
    case Stage::Confirming:
        return;
    // All writes and read-backs are through. The same step follows the corrections and their
    // restoring, so both are judged on fresh readings.
    case Stage::Adjusting:
        beginSettling(Stage::SettlingAsLeft);
        return;
    }
}

void Calibrator::send(const Request& request) {
    // Requests carry an index into stations_; this turns it into the address on the line.
    const auto station = static_cast<std::uint8_t>(stations_[request.station]);
    RequestFrame frame{};
    exchange::Tracker::Details details;
    switch (request.kind) {
    case Kind::DeviceInfo:
        frame = find::deviceInfoFrame(station);
        details.purpose = exchange::Purpose::CalibrationDeviceInfo;
        break;
    case Kind::Read:
        frame = completeFrame(frameBody(station, protocol::kReadHoldingRegisters, 0, kReadRows));
        details.purpose = exchange::Purpose::CalibrationRead;
        break;
    case Kind::Write: {
        frame = completeFrame(frameBody(station, protocol::kWriteSingleRegister,
                                        parameterRegister(request.quantity), request.value));
        details.purpose = exchange::Purpose::CalibrationWrite;
        details.parameter = parameterIndex(request.quantity);
        // Decoded from the register word that goes out, so the exchange is recorded with the value
        // as sent and not as it was before encoding.
        const double value = registerValue(correctionRow(request.quantity), request.value);
        details.typed = value;
        details.typedText = valueText(request.quantity, value);
        break;
    }
    case Kind::ReadBack:
        frame = completeFrame(frameBody(station, protocol::kReadHoldingRegisters,
                                        static_cast<std::uint16_t>(correctionRow(request.quantity)),
                                        1));
        details.purpose = exchange::Purpose::CalibrationReadBack;
        break;
    }
    // Set before the line is silent, so that stop already sees a write that is about to leave.
    // pendingFrame_ is kept for the comparison with the echo.
    pending_ = request;
    pendingFrame_ = frame;
    comm_.whenSilent([this, frame, details, request] {
        // The run may have ended while the frame waited for silence; it must not go out then.
        if (!running_ || !pending_) {
            return;
        }
        if (exchanges_ != nullptr) {
            exchanges_->supersede();
        }
        // Drops leftovers of earlier exchanges, so that the reply check begins with the bytes that
        // arrive after this request.
        comm_.setInBufferCount(0);
        if (!comm_.setOutput(frame)) {
            finish(CalibrationEnd::LineLost);
            return;
        }
        if (exchanges_ != nullptr) {
            exchanges_->requestSent(frame, details);
        }
        // Started only once the frame is handed over, as waiting for silence must not use up the
        // reply time. An active window is also how onComm knows that a reply can be expected.
        window_.start(exchange::Tracker::replyWindow(run_.baud, expectedFor(request).length));
    });
}

// What a good reply to the request looks like: station, function and length. The length also sizes
// the reply window in send, so a longer reply is given its time on the line.
exchange::ExpectedReply Calibrator::expectedFor(const Request& request) const {
    const auto station = static_cast<std::uint8_t>(stations_[request.station]);
    switch (request.kind) {
    case Kind::DeviceInfo:
        return {station, protocol::kReadDeviceInfo, find::deviceInfoReplyLength()};
    case Kind::Read:
        return {station, protocol::kReadHoldingRegisters,
                static_cast<std::size_t>(protocol::registerReplyLength(kReadRows))};
    case Kind::Write:
        // The instrument echoes the request.
        return {station, protocol::kWriteSingleRegister, RequestFrame{}.size()};
    case Kind::ReadBack:
        return {station, protocol::kReadHoldingRegisters,
                static_cast<std::size_t>(protocol::registerReplyLength(1))};
    }
    return {};
}

void Calibrator::onComm() {
    // Before its request has gone out (the line not yet silent) nothing answers it.
    if (!running_ || !pending_ || !window_.isActive() ||
        comm_.commEvent() != CommControl::kEvReceive) {
        return;
    }
    // Looks at the waiting bytes without taking them. A whole reply or an exception ends the wait
    // early; with anything else the window keeps running, since the rest may still arrive.
    const exchange::Outcome outcome =
        exchange::checkReply(expectedFor(*pending_), asBytes(withoutLateEcho(comm_.waitingBytes())))
            .outcome;
    if (outcome == exchange::Outcome::Ok || outcome == exchange::Outcome::Exception) {
        window_.stop();
        conclude(comm_.input());
    }
}

// An instrument that stores a correction may echo the write after its reply window: the echo
// then heads the read-back's reply, which is whole behind it. Taken for a garbled read-back, it
// made a correction that the instrument held "读回未确认".
QByteArray Calibrator::withoutLateEcho(const QByteArray& bytes) const {
    // An echo of 8 bytes followed by a read-back reply of 7 leaves those 7. An echo that has come
    // in only in part does not match, and the bytes stay as they are.
    if (unechoedWrite_.isEmpty() || !bytes.startsWith(unechoedWrite_)) {
        return bytes;
    }
    return bytes.mid(unechoedWrite_.size());
}

// Time is up: whatever has arrived, even nothing, is judged as the reply. The request is not
// repeated.
void Calibrator::windowPassed() {
    if (running_ && pending_) {
        conclude(comm_.input());
    }
}

// Closes the pending exchange, files its result by kind and sends the next request. A write puts
// its read-back at the front of the queue, so that with writes A and B waiting the order is A,
// read-back of A, B, read-back of B. The echo flags describe just the latest write and rely on
// this order.
void Calibrator::conclude(const QByteArray& received) {
    const Request request = *pending_;
    pending_.reset();
    if (exchanges_ != nullptr) {
        exchanges_->replyHandled(asBytes(received));
    }
    const QByteArray bytes = withoutLateEcho(received);
    // Bytes were cut off, so the echo did come, only late; the write counts as echoed when its
    // read-back is judged below.
    if (bytes.size() != received.size()) {
        lastWriteEchoed_ = true;
    }
    unechoedWrite_.clear();
    const bool ok =
        exchange::checkReply(expectedFor(request), asBytes(bytes)).outcome == exchange::Outcome::Ok;
    switch (request.kind) {
    case Kind::DeviceInfo:
        concludeDeviceInfo(request, bytes, ok);
        break;
    case Kind::Read:
        concludeRead(request, bytes, ok);
        break;
    case Kind::Write:
        // Recorded even without an echo, because the instrument may have taken the value all the
        // same; the as-left comparison and the restoring go by this field. A restoring write
        // leaves it alone, so that it still tells which correction was tried.
        if (!request.restoring) {
            ReadingResult& reading =
                instrumentAt(request.station).readings[static_cast<std::size_t>(request.quantity)];
            reading.correction.written = reading.correction.proposed;
        }
        // The echo must equal the request byte for byte. pendingFrame_ still holds the write here,
        // as the next send comes later.
        lastWriteEchoed_ = ok && bytes == bytesOf(pendingFrame_);
        if (!lastWriteEchoed_) {
            unechoedWrite_ = bytesOf(pendingFrame_);
        }
        // Whether it took, the read-back of its register says.
        queue_.push_front(
            {Kind::ReadBack, request.station, request.quantity, request.value, request.restoring});
        break;
    case Kind::ReadBack:
        concludeReadBack(request, bytes, ok);
        break;
    }
    // A stop asked for during the write takes effect here, with the register's state known;
    // corrections still queued are dropped by finish.
    if (stopAfterWrite_ && request.kind == Kind::ReadBack) {
        finish(CalibrationEnd::Stopped);
        return;
    }
    sendNext();
}

// A station that gives no valid reply here is left out of the polling for the whole run. One that
// replies counts as answered even if its text cannot be decoded, and then has an empty
// description.
void Calibrator::concludeDeviceInfo(const Request& request, const QByteArray& bytes, bool ok) {
    if (!ok) {
        emit progressed(tr("站 %1 无应答").arg(stations_[request.station]));
        return;
    }
    polled_[request.station] = true;
    // The instrument pads its text with blanks.
    const QString info = deviceInfoText(asBytes(bytes)).value_or(QString()).trimmed();
    if (isReferenceStation(request.station)) {
        run_.reference.stationDeviceInfo = info;
    } else {
        instrumentAt(request.station).deviceInfo = info;
        instrumentAt(request.station).answered = true;
    }
}

// A lost read leaves the station's slot in the cycle empty; later steps skip that cycle for this
// station instead of using an old value.
void Calibrator::concludeRead(const Request& request, const QByteArray& bytes, bool ok) {
    if (!ok) {
        return;
    }
    StationRead read{nowMs(), {}};
    // Three bytes, the address, function and byte count, come before the data: row 0 is in bytes 3
    // and 4, row 8 in bytes 19 and 20.
    for (int row = 0; row < kReadRows; ++row) {
        read.rows[static_cast<std::size_t>(row)] =
            registerValue(row, wordAt(bytes, 3 + 2 * static_cast<qsizetype>(row)));
    }
    cycle_[request.station] = read;
}

// Judges a write by two signs, its echo and the register's value afterwards, and needs both to
// call it confirmed. A read-back without a valid reply counts like one that shows another value.
void Calibrator::concludeReadBack(const Request& request, const QByteArray& bytes, bool ok) {
    CorrectionWrite& correction = instrumentAt(request.station)
                                      .readings[static_cast<std::size_t>(request.quantity)]
                                      .correction;
    // ok is tested first because it vouches for the length; without it bytes 3 and 4 may not
    // exist. The comparison is made on register words, so rounding plays no part.
    const bool readBack = ok && wordAt(bytes, 3) == request.value;
    if (request.restoring) {
        // Noted whether or not it took, since compareAsLeft uses it to find the readings to
        // compare again; restoreConfirmed tells if the instrument holds it.
        correction.restored = correction.before;
        correction.restoreConfirmed = lastWriteEchoed_ && readBack;
        return;
    }
    correction.echoed = lastWriteEchoed_;
    correction.confirmed = lastWriteEchoed_ && readBack;
    const QString sent = valueText(request.quantity, *correction.proposed);
    if (!lastWriteEchoed_) {
        correction.refusal = tr("写入 %1 无回显").arg(sent);
    } else if (!readBack) {
        correction.refusal = tr("写入 %1 后读回不符").arg(sent);
    }
}

void Calibrator::beginSettling(Stage stage) {
    enter(stage);
    // Readings taken before the corrections were written must not enter the means as left, so each
    // settling starts with no cycles.
    cycles_.clear();
    settlingSince_ = nowMs();
    lastProgressMs_ = settlingSince_;
    cycle_.assign(stations_.size(), std::nullopt);
    cycleStart_ = nowMs();
    for (std::size_t station = 0; station < stations_.size(); ++station) {
        if (polled_[station]) {
            queue_.push_back({Kind::Read, station});
        }
    }
    sendNext();
}

// At the end of each cycle: compare once every reading has settled over a whole window, or
// once the time allowed has passed; otherwise poll another cycle.
void Calibrator::cycleDone() {
    const std::int64_t now = nowMs();
    cycles_.emplace_back(cycleStart_, cycle_);
    const std::int64_t window = plan_.settle.count();
    // Keeps a sliding window by the start of each cycle. With a window of 60000 ms and the clock
    // at 100000, a cycle begun at 39999 goes and one begun at 40000 stays.
    while (!cycles_.empty() && cycles_.front().first < now - window) {
        cycles_.pop_front();
    }
    const std::int64_t elapsed = now - settlingSince_;
    // Before a whole window has passed nothing is compared, however steady the readings look.
    if (elapsed >= window) {
        bool settled = true;
        for (std::size_t station = 0; station < run_.instruments.size() && settled; ++station) {
            for (const Quantity quantity : kQuantities) {
                // Stations that are not polled have no samples and would never settle, so they do
                // not hold up the others.
                settled = settled && (!polled_[station] || readingSettled(station, quantity));
            }
        }
        if (settled || elapsed >= window * kSettleLimitWindows) {
            // Checked over the cycles still in the window: a reference that answered at first but
            // has since fallen silent ends the run instead of giving comparisons without data.
            if (!referenceHeard()) {
                emit progressed(tr("参考站 %1 无应答").arg(*plan_.reference.station));
                finish(CalibrationEnd::ReferenceSilent);
                return;
            }
            if (stage_ == Stage::SettlingAsFound) {
                compareAsFound(settled);
            } else {
                compareAsLeft(settled);
            }
            return;
        }
    }
    // Looked at once per cycle, so messages come at least a second apart, and further apart when a
    // cycle takes longer.
    if (now - lastProgressMs_ >= kProgressEveryMs) {
        lastProgressMs_ = now;
        emit progressed(
            tr("等待读数稳定：%1 / %2 s").arg(elapsed / 1000).arg(plan_.settle.count() / 1000));
    }
    cycle_.assign(stations_.size(), std::nullopt);
    cycleStart_ = now;
    for (std::size_t station = 0; station < stations_.size(); ++station) {
        if (polled_[station]) {
            queue_.push_back({Kind::Read, station});
        }
    }
    sendNext();
}

// The readings of one station in the current window, oldest first. Cycles without a read are left
// out, so the times may have gaps.
std::vector<Sample> Calibrator::samples(std::size_t station, Quantity quantity) const {
    std::vector<Sample> found;
    for (const auto& [start, cycle] : cycles_) {
        if (cycle[station]) {
            found.push_back({cycle[station]->atMs,
                             cycle[station]->rows[static_cast<std::size_t>(readingRow(quantity))]});
        }
    }
    return found;
}

std::optional<SettlingFigures> Calibrator::settling(std::size_t instrument,
                                                    Quantity quantity) const {
    // The reference's index is equal to the number of instruments, so this test shuts it out too:
    // the figures are for instruments.
    if (instrument >= run_.instruments.size()) {
        return std::nullopt;
    }
    const std::vector<Sample> found = samples(instrument, quantity);
    if (found.size() < 2) {
        return std::nullopt;
    }
    return settlingFigures(found);
}

bool Calibrator::readingSettled(std::size_t station, Quantity quantity) const {
    const double tolerance = plan_.rule.tolerances[static_cast<std::size_t>(quantity)];
    const auto settledAt = [&](std::size_t index) {
        return isSettled(samples(index, quantity), tolerance, plan_.settle);
    };
    // Both sides must be steady under the same tolerance, as a drifting reference would spoil the
    // difference just as a drifting instrument does. A typed reference does not drift and is not
    // tested.
    return settledAt(station) && (!plan_.reference.station || settledAt(stations_.size() - 1));
}

// Pairs the instrument with the reference read in the same cycle, so that a change both have
// followed largely cancels out in the difference. If either is missing the cycle gives no pair: of
// five cycles, one without the instrument and another without the reference leave three. A typed
// value is paired with each read of the instrument.
std::vector<Pair> Calibrator::pairs(std::size_t station, Quantity quantity) const {
    std::vector<Pair> found;
    const auto row = static_cast<std::size_t>(readingRow(quantity));
    for (const auto& [start, cycle] : cycles_) {
        if (!cycle[station]) {
            continue;
        }
        if (!plan_.reference.station) {
            found.push_back({cycle[station]->rows[row],
                             plan_.reference.typed[static_cast<std::size_t>(quantity)]});
        } else if (cycle.back()) {
            found.push_back({cycle[station]->rows[row], cycle.back()->rows[row]});
        }
    }
    return found;
}

ReadingRule Calibrator::readingRule(Quantity quantity) const {
    return {plan_.rule.tolerances[static_cast<std::size_t>(quantity)], plan_.rule.acceptance,
            uncertaintySources(quantity, plan_.reference, plan_.standard, plan_.chamber)};
}

// The newest read in the window, or none when the station was silent throughout it. Corrections
// and the scaling factor are taken from here, since they are settings and need no mean.
std::optional<Calibrator::StationRead> Calibrator::lastRead(std::size_t station) const {
    for (auto it = cycles_.rbegin(); it != cycles_.rend(); ++it) {
        if (it->second[station]) {
            return it->second[station];
        }
    }
    return std::nullopt;
}

// Fills the as-found results of all instruments first, then checks a typed reference, and only
// then proposes or writes anything. An implausible reference thus ends the run before a correction
// is sent, with the comparisons kept in run_.
void Calibrator::compareAsFound(bool allSettled) {
    for (std::size_t station = 0; station < run_.instruments.size(); ++station) {
        InstrumentResult& instrument = instrumentAt(station);
        const auto last = lastRead(station);
        if (!instrument.answered || !last) {
            // It gave its device information but no reading in the window. It is now treated as
            // silent and is not polled again after the adjustment.
            instrument.answered = false;
            polled_[station] = false;
            continue;
        }
        instrument.scalingFactorAsFound = last->rows[kScalingFactorRow];
        for (const Quantity quantity : kQuantities) {
            ReadingResult reading;
            reading.quantity = quantity;
            reading.asFound = compare(quantity, pairs(station, quantity), readingRule(quantity));
            reading.asFound.settled = allSettled || readingSettled(station, quantity);
            // A reading that did not settle fails even when its mean is within tolerance. NoData
            // is kept, as it says more than a failure.
            if (!reading.asFound.settled && reading.asFound.verdict != Verdict::NoData) {
                reading.asFound.verdict = Verdict::Fail;
            }
            // The starting point for the proposal, and the value that restoreGrownErrors writes
            // back if the correction does harm.
            reading.correction.before =
                last->rows[static_cast<std::size_t>(correctionRow(quantity))];
            instrument.readings.push_back(reading);
        }
    }
    if (const QString implausible = implausibleReference(); !implausible.isEmpty()) {
        endNote_ = implausible;
        emit progressed(implausible);
        finish(CalibrationEnd::ImplausibleReference);
        return;
    }
    if (plan_.adjust == AdjustChoice::None) {
        complete();
        return;
    }
    proposeCorrections();
    if (plan_.confirm) {
        enter(Stage::Confirming);
        emit correctionsProposed();
        return;
    }
    enter(Stage::Adjusting);
    queueCorrections();
    sendNext();
}

// Catches a mistyped reference value; a reference station is not checked. It returns the message
// for the first quantity that no instrument comes near, or an empty text.
QString Calibrator::implausibleReference() const {
    if (plan_.reference.station) {
        return {};
    }
    for (const Quantity quantity : kQuantities) {
        const auto index = static_cast<std::size_t>(quantity);
        const double limit = kImplausibleTolerances * plan_.rule.tolerances[index];
        QStringList readings;
        bool anyNear = false;
        for (const InstrumentResult& instrument : run_.instruments) {
            if (instrument.readings.size() != kQuantities.size()) {
                continue;
            }
            const Comparison& found = instrument.readings[index].asFound;
            // One instrument near the typed value is enough to accept it: the others may really be
            // off. Only when all differ by more than the limit is the reference suspected.
            anyNear = anyNear || std::abs(found.error) <= limit;
            readings << valueText(quantity, found.reading);
        }
        if (!readings.isEmpty() && !anyNear) {
            return tr("%1 参考值 %2 与所有仪表的读数（%3）相差超过 %4 "
                      "倍允许误差：请检查输入的参考值。")
                .arg(registerLabel(readingRow(quantity)).simplified(),
                     valueText(quantity, plan_.reference.typed[index]),
                     readings.join(QStringLiteral("、")))
                .arg(kImplausibleTolerances);
        }
    }
    return {};
}

// The operator's answer to correctionsProposed; outside the confirming stage it is ignored, so a
// second call cannot queue the writes twice.
void Calibrator::confirmCorrections(bool write) {
    if (!running_ || stage_ != Stage::Confirming) {
        return;
    }
    if (!write) {
        // Both are changed: complete takes the basis of the verdicts from the plan, while
        // run_.adjusted tells the reader of the results, such as the CSV, that there are no
        // as-left figures.
        plan_.adjust = AdjustChoice::None;
        run_.adjusted = false;
        complete();
        return;
    }
    enter(Stage::Adjusting);
    queueCorrections();
    sendNext();
}

// Lets the operator leave out single corrections between the proposal and the confirmation. The
// refusal text is what makes queueCorrections skip the reading; the proposed value stays in the
// results.
void Calibrator::leaveUnadjusted(std::size_t instrument, Quantity quantity) {
    const auto index = static_cast<std::size_t>(quantity);
    if (!running_ || stage_ != Stage::Confirming || instrument >= run_.instruments.size() ||
        index >= instrumentAt(instrument).readings.size()) {
        return;
    }
    CorrectionWrite& correction = instrumentAt(instrument).readings[index].correction;
    if (correction.proposed) {
        correction.refusal = tr("操作员未选用，未写入");
    }
}

void Calibrator::proposeCorrections() {
    for (InstrumentResult& instrument : run_.instruments) {
        for (ReadingResult& reading : instrument.readings) {
            // No correction is derived from a mean that had not settled or from missing data. With
            // the choice Failed, readings that pass are left alone too; with All they get a
            // proposal.
            if (!reading.asFound.settled || reading.asFound.verdict == Verdict::NoData ||
                (plan_.adjust == AdjustChoice::Failed &&
                 reading.asFound.verdict == Verdict::Pass)) {
                continue;
            }
            const Proposal proposal =
                proposeCorrection(reading.quantity, reading.correction.before, reading.asFound);
            reading.correction.proposed = proposal.value;
            reading.correction.refusal = proposal.refusal;
        }
    }
}

// Queues one write per correction that is proposed, not refused and different from the present
// one. It may queue none; sendNext then goes straight on to settling, so the as-left comparison
// still takes place.
void Calibrator::queueCorrections() {
    for (std::size_t station = 0; station < run_.instruments.size(); ++station) {
        for (ReadingResult& reading : instrumentAt(station).readings) {
            const std::optional<double>& proposal = reading.correction.proposed;
            // Compared as text, so a change too small to show at the decimals of the row does not
            // cost a write.
            if (!proposal || !reading.correction.refusal.isEmpty() ||
                valueText(reading.quantity, *proposal) ==
                    valueText(reading.quantity, reading.correction.before)) {
                continue;
            }
            const auto encoded = encodeParameter(parameterIndex(reading.quantity), *proposal);
            if (!encoded) {
                continue;
            }
            emit progressed(tr("站 %1 %2 校准值 %3 → %4")
                                .arg(stations_[station])
                                .arg(registerLabel(correctionRow(reading.quantity)),
                                     valueText(reading.quantity, reading.correction.before),
                                     valueText(reading.quantity, *proposal)));
            queue_.push_back({Kind::Write, station, reading.quantity, *encoded});
        }
    }
}

// Runs once after the corrections and, if some were restored, once more. The second pass compares
// just the restored readings again and leaves the others as the first pass judged them. An
// instrument without a read in the window gets no new comparison.
void Calibrator::compareAsLeft(bool allSettled) {
    for (std::size_t station = 0; station < run_.instruments.size(); ++station) {
        InstrumentResult& instrument = instrumentAt(station);
        const auto last = lastRead(station);
        if (!instrument.answered) {
            continue;
        }
        if (last) {
            instrument.scalingFactorAsLeft = last->rows[kScalingFactorRow];
        }
        for (ReadingResult& reading : instrument.readings) {
            const ReadingRule rule = readingRule(reading.quantity);
            const auto found = pairs(station, reading.quantity);
            // A reading without pairs as left is compared too: it has no data, which is said.
            if (!last || (restoring_ && !reading.correction.restored)) {
                continue;
            }
            Comparison asLeft = compare(reading.quantity, found, rule);
            asLeft.settled = allSettled || readingSettled(station, reading.quantity);
            reading.asLeft = asLeft;
            reading.correctionAfter =
                last->rows[static_cast<std::size_t>(correctionRow(reading.quantity))];
            // Judged in the first pass only. In the second the correction is already undone, and
            // the flag must keep telling that the error had grown. A correction that was sent but
            // not confirmed is judged as well.
            if (!restoring_ && asLeft.verdict != Verdict::NoData) {
                reading.errorGrew = reading.correction.written.has_value() &&
                                    errorGrew(reading.quantity, reading.asFound, asLeft);
            }
            // Comes after errorGrew is set, because the verdict is formed from the whole reading
            // and not from the comparison alone.
            reading.asLeft->verdict = asLeftVerdict(reading, rule);
        }
    }
    // restoring_ limits this to one round: after the second comparison the run completes, whatever
    // it shows.
    if (restoring_ || !restoreGrownErrors()) {
        complete();
    }
}

// Looks for at least one read of the reference, the last slot, among the cycles in the window. A
// typed reference always counts as heard.
bool Calibrator::referenceHeard() const {
    return !plan_.reference.station ||
           std::any_of(cycles_.begin(), cycles_.end(),
                       [](const auto& cycle) { return cycle.second.back().has_value(); });
}

// A correction that made its reading worse is not left in the instrument.
bool Calibrator::restoreGrownErrors() {
    QStringList said;
    for (std::size_t station = 0; station < run_.instruments.size(); ++station) {
        for (const ReadingResult& reading : instrumentAt(station).readings) {
            if (!reading.errorGrew || !reading.correction.written) {
                continue;
            }
            const auto encoded =
                encodeParameter(parameterIndex(reading.quantity), reading.correction.before);
            if (!encoded) {
                continue;
            }
            said << tr("站 %1 %2 误差变大，恢复修正值 %3")
                        .arg(stations_[station])
                        .arg(registerLabel(correctionRow(reading.quantity)),
                             valueText(reading.quantity, reading.correction.before));
            // The final true marks a restoring write: conclude then leaves written as it is, and
            // concludeReadBack fills the restored fields.
            queue_.push_back({Kind::Write, station, reading.quantity, *encoded, true});
        }
    }
    // The queue was empty on entry, since the comparison starts only when all reads are done; what
    // it holds now are the restoring writes. With none, the caller completes the run.
    if (queue_.empty()) {
        return false;
    }
    restoring_ = true;
    enter(Stage::Adjusting);
    // Held back until the stage is announced, so that the messages follow that of the stage they
    // belong to.
    for (const QString& text : said) {
        emit progressed(text);
    }
    sendNext();
    return true;
}

// Forms the verdict of each instrument, as left or as found, before the end is reported. Runs that
// end early do not come through here, and their instruments keep the verdict they start with,
// Fail.
void Calibrator::complete() {
    for (InstrumentResult& instrument : run_.instruments) {
        instrument.verdict = overallVerdict(instrument, plan_.adjust != AdjustChoice::None);
    }
    finish(CalibrationEnd::Completed);
}

std::optional<AbortReason> Calibrator::abortReasonOf(CalibrationEnd end) const {
    switch (end) {
    case CalibrationEnd::Completed:
    case CalibrationEnd::NotOpen:
        return std::nullopt;
    case CalibrationEnd::Stopped:
        // The reason was given to stop by its caller, so one kind of end covers the operator's
        // stop as well as a closed window or a signal.
        return stopReason_;
    case CalibrationEnd::PortClosed:
        return AbortReason::PortClosed;
    case CalibrationEnd::LineLost:
        return AbortReason::LineLost;
    case CalibrationEnd::ReferenceSilent:
        return AbortReason::ReferenceSilent;
    case CalibrationEnd::ImplausibleReference:
        return AbortReason::ImplausibleReference;
    }
    return std::nullopt;
}

// The single way out of a started run. Further calls return at once, so ended is emitted once per
// run even if the port closes just after a stop.
void Calibrator::finish(CalibrationEnd end) {
    if (!running_) {
        return;
    }
    // Cleared before anything else: a frame still waiting for silence, or an arrival on the line,
    // then finds no run and does nothing.
    running_ = false;
    stopAfterWrite_ = false;
    window_.stop();
    pending_.reset();
    queue_.clear();
    run_.endedAtMs = QDateTime::currentMSecsSinceEpoch();
    run_.aborted = abortReasonOf(end);
    // Comes last, when run_ has its end time and abort reason and the run's state is cleared, so a
    // listener can read the results or start another run from here.
    emit ended(end);
}

} // namespace kt::calibration
