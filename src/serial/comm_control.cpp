#include "comm_control.h"

#include "serial/line_events.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace kt {

namespace {

struct LineSettings {
    qint32 baud = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

bool parseSettings(const QString& text, LineSettings* out) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,7}),([NEO]),([5-8]),([12])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || match.captured(1).toInt() <= 0) {
        return false;
    }
    out->baud = match.captured(1).toInt();
    const QChar parity = match.captured(2).toUpper()[0];
    out->parity = parity == u'E'   ? QSerialPort::EvenParity
                  : parity == u'O' ? QSerialPort::OddParity
                                   : QSerialPort::NoParity;
    out->dataBits = static_cast<QSerialPort::DataBits>(match.captured(3).toInt());
    out->stopBits = match.captured(4) == u"2" ? QSerialPort::TwoStop : QSerialPort::OneStop;
    return true;
}

} // namespace

CommControl::CommControl(Resolver resolver, QObject* parent)
    : QObject(parent), resolver_(std::move(resolver)) {
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    connect(&silence_, &QTimer::timeout, this, [this] {
        if (const auto send = std::exchange(afterSilence_, nullptr)) {
            send();
        }
    });
    connect(&port_, &QSerialPort::readyRead, this, &CommControl::takeArrivedBytes);
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // On Linux a vanished line reports ReadError on every pass of the event loop while the
        // port still claims to be open; closing on the first one keeps the program idle.
        if (port_.isOpen() &&
            (error == QSerialPort::ReadError || error == QSerialPort::ResourceError ||
             error == QSerialPort::WriteError)) {
            lineLost();
        }
    });
}

CommControl::~CommControl() = default;

bool CommControl::setCommPort(int port) {
    if (port < 1 || port > 255 || port_.isOpen()) {
        return false;
    }
    commPort_ = port;
    return true;
}

bool CommControl::setSettings(const QString& settings) {
    LineSettings parsed;
    if (!parseSettings(settings, &parsed)) {
        return false;
    }
    settings_ = settings;
    return true;
}

bool CommControl::portOpen() const {
    return port_.isOpen();
}

bool CommControl::setPortOpen(bool open) {
    if (!open) {
        if (port_.isOpen()) {
            emit portClosing();
            port_.close();
        }
        received_.clear();
        return true;
    }
    if (port_.isOpen()) {
        return false;
    }
    LineSettings line;
    if (!parseSettings(settings_, &line)) {
        return false;
    }
    device_ = resolver_(commPort_);
    if (device_.isEmpty()) {
        emit portOpenFailed();
        return false;
    }
    port_.setPortName(device_);
    if (!port_.open(QIODevice::ReadWrite)) {
        port_.clearError();
        emit portOpenFailed();
        return false;
    }
    const bool configured = port_.setBaudRate(line.baud) && port_.setParity(line.parity) &&
                            port_.setDataBits(line.dataBits) && port_.setStopBits(line.stopBits) &&
                            port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        port_.close();
        port_.clearError();
        emit portOpenFailed();
        return false;
    }
    port_.clear(QSerialPort::AllDirections);
    received_.clear();
    wakeMinimum_ = 0;
    lastCounts_ = countsReader_(port_.handle());
    armWakeUp();
    emit portOpened();
    return true;
}

bool CommControl::setInBufferCount(int count) {
    if (count != 0) {
        return false;
    }
    if (port_.isOpen()) {
        port_.skip(port_.bytesAvailable());
        port_.clear(QSerialPort::Input);
    }
    received_.clear();
    armWakeUp();
    return true;
}

bool CommControl::setOutBufferCount(int count) {
    if (count != 0) {
        return false;
    }
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Output);
    }
    return true;
}

bool CommControl::setInputLen(int length) {
    if (length < 0) {
        return false;
    }
    inputLen_ = length;
    return true;
}

bool CommControl::setInputMode(int mode) {
    // Input() hands over bytes as they came; no text mode is offered.
    return mode == kInputModeBinary;
}

bool CommControl::setRThreshold(int threshold) {
    if (threshold < 0 || threshold > 0x7FFF) {
        return false;
    }
    rThreshold_ = threshold;
    armWakeUp();
    return true;
}

bool CommControl::setSThreshold(int threshold) {
    // No transmit events are offered.
    return threshold == 0;
}

bool CommControl::setOutput(std::span<const std::uint8_t> bytes) {
    if (!port_.isOpen()) {
        return false;
    }
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = static_cast<qint64>(bytes.size());
    // A request fits the driver's buffer: handed over at once, it needs no write notification
    // and no further pass of the event loop. What the driver does not take (or an error, which
    // QSerialPort then reports) goes the usual way.
    const qint64 handedOver =
        port_.bytesToWrite() == 0 ? line::writeNow(port_.handle(), data, size) : 0;
    if (handedOver == size) {
        return true;
    }
    if (port_.write(data + handedOver, size - handedOver) != size - handedOver) {
        return false;
    }
    port_.flush();
    return true;
}

QByteArray CommControl::input() {
    if (port_.isOpen()) {
        takeBuffered();
        takeBytesBelowWakeUp();
        noticeLineEvents();
    }
    QByteArray taken;
    if (inputLen_ == 0 || inputLen_ >= received_.size()) {
        taken = std::exchange(received_, QByteArray());
    } else {
        taken = received_.left(inputLen_);
        received_.remove(0, inputLen_);
    }
    armWakeUp();
    return taken;
}

QByteArray CommControl::waitingBytes() {
    if (port_.isOpen()) {
        takeBuffered();
        takeBytesBelowWakeUp();
        armWakeUp();
    }
    return received_;
}

void CommControl::takeArrivedBytes() {
    takeBuffered();
    noticeLineEvents();
    if (rThreshold_ > 0 && received_.size() >= rThreshold_) {
        raise(kEvReceive);
    }
    // After the event: its handler usually takes the bytes, and the count stays as it was.
    armWakeUp();
}

void CommControl::takeBuffered() {
    // readAll() would first make room for 16 KiB and give it back, which costs a heap
    // trim and fresh pages on every reply.
    if (port_.bytesAvailable() > 0) {
        const qsizetype before = received_.size();
        received_ += port_.read(port_.bytesAvailable());
        noteArrival(before);
    }
}

void CommControl::takeBytesBelowWakeUp() {
    // Fewer bytes than the minimum read count raise no read notification, so QSerialPort has
    // not seen them; a non-blocking read still returns them.
    const qsizetype before = received_.size();
    line::readWaiting(port_.handle(), received_);
    noteArrival(before);
}

// The moment bytes are taken stands for the moment the last of them came: never earlier, so
// the silence after them is never cut short.
void CommControl::noteArrival(qsizetype before) {
    if (received_.size() > before) {
        lastByteAt_ = std::chrono::steady_clock::now();
    }
}

std::chrono::microseconds CommControl::interFrameSilence(int baud) {
    constexpr int kFastestTimedBaud = 19200;
    constexpr std::chrono::microseconds kFastSilence{1750};
    // 3.5 characters of ten bits.
    constexpr long long kSilenceBits = 35;
    if (baud > kFastestTimedBaud) {
        return kFastSilence;
    }
    const long long rate = std::max(baud, 1);
    return std::chrono::microseconds((kSilenceBits * 1'000'000 + rate - 1) / rate);
}

std::chrono::microseconds CommControl::silenceLeft() const {
    if (!lastByteAt_) {
        return std::chrono::microseconds::zero();
    }
    const auto passed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - *lastByteAt_);
    return std::max(interFrameSilence(port_.baudRate()) - passed,
                    std::chrono::microseconds::zero());
}

void CommControl::whenSilent(std::function<void()> send) {
    const std::chrono::microseconds left = silenceLeft();
    if (left <= std::chrono::microseconds::zero()) {
        silence_.stop();
        afterSilence_ = nullptr;
        send();
        return;
    }
    afterSilence_ = std::move(send);
    silence_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
}

void CommControl::noticeLineEvents() {
    if (!lastCounts_ || !port_.isOpen()) {
        return;
    }
    const std::optional<line::EventCounts> now = countsReader_(port_.handle());
    if (!now) {
        return;
    }
    const std::vector<int> kinds = changedEventKinds(*lastCounts_, *now);
    lastCounts_ = now;
    for (const int kind : kinds) {
        raise(kind);
    }
}

void CommControl::armWakeUp() {
    if (!port_.isOpen()) {
        return;
    }
    // A reply arrives byte by byte at the line's pace; the terminal's minimum read count keeps
    // the program asleep until the bytes that complete the threshold are there, so a reply
    // costs one wake-up rather than one per byte. Without a threshold no event can come, and
    // input() reads what waits on the line anyway: the count is left as it is, so that a
    // request, which sets the threshold to 0 and then to the reply's length, changes nothing.
    if (rThreshold_ == 0 && wakeMinimum_ != 0) {
        return;
    }
    const qsizetype missing = rThreshold_ > 0 ? rThreshold_ - received_.size() : 1;
    const auto minimum = static_cast<unsigned char>(std::clamp<qsizetype>(missing, 1, 255));
    if (minimum != wakeMinimum_ && line::setWakeMinimum(port_.handle(), minimum)) {
        wakeMinimum_ = minimum;
    }
}

void CommControl::lineLost() {
    port_.close();
    port_.clearError();
    received_.clear();
    emit portLost();
    raise(kEvCarrierLost);
}

void CommControl::raise(int kind) {
    commEvent_ = kind;
    emit OnComm();
}

} // namespace kt
