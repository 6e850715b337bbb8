/*
 * Carries a request to the instrument and its reply back into the window. A request clears the
 * receive state, gets its CRC, is kept in lastFrame_ and is written to the port. The receive event
 * passes through the gate to receiveHandler, and dispatchReply decodes the bytes by ReplyMode.
 * ReplyMode, and for register reads also ReplyLength and lastFrame_, must therefore describe the
 * current request before its reply is handled. Events that arrive while a handler runs are queued
 * and drained after it.
 */
#include "frm_main.h"

#include "core/messages.h"
#include "core/number_rules.h"
#include "exchange/reply_check.h"
#include "modbus/hex_text.h"
#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"
#include "operations/reply_decoders.h"
#include "serial/baud_rates.h"
#include "serial/port_assignment.h"

#include <limits>

namespace kt {

namespace {

QString toQString(const std::string& ascii) {
    return QString::fromLatin1(ascii);
}

// The span borrows the array's memory without copying, so the array must outlive it and stay
// unchanged.
std::span<const std::uint8_t> asBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

} // namespace

FrmMain::FrmMain(FormView& view, CommControl& comm, MessageSink& messages, QObject* parent)
    : QObject(parent), view_(view), comm_(comm), messages_(messages), exchanges_(comm) {
    // Qt's default coarse timer may stray by 5 percent, which is 3 seconds on a 60000 ms polling
    // interval.
    timer2_.setTimerType(Qt::PreciseTimer);
    connect(&timer2_, &QTimer::timeout, this, &FrmMain::timer2Tick);
    connect(&comm_, &CommControl::OnComm, this, &FrmMain::onComm);
}

void FrmMain::onComm() {
    const int event = comm_.commEvent();
    // Only receive events are dropped while the line is held; other events still reach the
    // handler.
    if (lineHeld_ && event == CommControl::kEvReceive) {
        return;
    }
    if (gate_.busy()) {
        // Calling handle() here would lose the event, because a busy gate refuses the body. Held
        // events run in drainPendingEvents once the outer handler has ended.
        gate_.hold(event, CommControl::kEvReceive);
        return;
    }
    handle([&] { receiveHandler(event); });
}

// Runs inside the gate by way of handleUnlessHeld, so other handlers stay shut out while its
// message box is open.
bool FrmMain::refusedWhileHeld() {
    if (lineHeld_) {
        tell(messages::kPortClosed);
    }
    return lineHeld_;
}

// The event leaves the queue before its handler runs, so one that arrives meanwhile is appended
// and taken by this same loop. Using gate_.run instead of handle() keeps the draining from
// nesting.
void FrmMain::drainPendingEvents() {
    while (gate_.hasHeld()) {
        const int event = gate_.takeHeld();
        gate_.run([&] { receiveHandler(event); });
    }
}

void FrmMain::formLoad() {
    handle([this] {
        view_.setText(Field::StationID, QStringLiteral("1"));
        QStringList baudEntries;
        for (const int rate : kBaudRates) {
            baudEntries << QString::number(rate);
        }
        view_.setBaudEntries(baudEntries);
        CommNum = 1;
        view_.setText(Field::DataLength, QString::number(protocol::kRegisterCount));
        CommRate = kDefaultBaudRate;

        // The position is looked up in the view's own list and is -1 when the default rate is not
        // there; CommRate, set above, then still holds the default for settingsText().
        const int baudPosition =
            static_cast<int>(view_.baudEntries().indexOf(QString::number(kDefaultBaudRate)));
        if (baudPosition >= 0) {
            view_.selectBaudEntry(baudPosition);
            selectBaudRate();
        }

        comm_.setCommPort(1);
        comm_.setInputMode(CommControl::kInputModeBinary);
        comm_.setInputLen(0);
        comm_.setInBufferCount(0);
        comm_.setOutBufferCount(0);
        comm_.setSThreshold(0);
        comm_.setRThreshold(1);
        comm_.setSettings(settingsText());

        const QStringList ports = view_.portEntries();
        // CommNum is 1 here, so the search is for COM1. Without a match in the searched entries
        // the port stays closed and no message appears.
        const QString wanted = QStringLiteral("COM%1").arg(CommNum);
        for (int position = 0; position < kStartupSearchedPorts && position < ports.size();
             ++position) {
            if (ports[position] == wanted) {
                view_.selectPortEntry(position);
                selectPort();
                break;
            }
        }

        // Both counts start level because countAttempt holds a read back when the receive count
        // exceeds the attempts. The first read raises the attempts to 2 against 1 received, so it
        // goes out.
        view_.setText(Field::Counter, QStringLiteral("1"));
        view_.setText(Field::ErrCounter, QStringLiteral("1"));
        RecvCount = 1;
        PollEnabled = true;
    });
}

void FrmMain::receiveHandler(int commEvent) {
    // Stops at the largest 32-bit value, since overflowing a signed integer is undefined. Events
    // other than received data are counted too, although they end just below.
    if (RecvCount < std::numeric_limits<std::int32_t>::max()) {
        ++RecvCount;
    }
    view_.setText(Field::ErrCounter, QString::number(RecvCount));
    if (commEvent != CommControl::kEvReceive) {
        return;
    }
    const QByteArray received = comm_.input();
    comm_.setInBufferCount(0);
    view_.setText(Field::State, toQString(receiveText(asBytes(received))));
    // The reply is decoded first, as the argument, and the tracker then gets the raw bytes
    // together with the payload. An empty payload means nothing was decoded or, for register
    // values, that nobody observes.
    exchanges_.replyHandled(asBytes(received), dispatchReply(asBytes(received)));
    view_.bringToFront(Lamp::Connected);
    view_.showNow();
}

// Shows what the reply says and returns it as the exchange's payload (built only when the
// exchanges are observed).
exchange::Payload FrmMain::dispatchReply(std::span<const std::uint8_t> bytes) {
    const bool observed = exchanges_.observed();
    switch (ReplyMode) {
    case ReplyDecoder::RegisterValues: {
        // A frame that is corrupted or answers another request is no measurement: the boxes
        // keep their values.
        const exchange::ExpectedReply expected{lastFrame_[0], lastFrame_[1],
                                               static_cast<std::size_t>(ReplyLength)};
        if (exchange::checkReply(expected, bytes).outcome != exchange::Outcome::Ok) {
            return {};
        }
        std::vector<exchange::RegisterReading> readings;
        for (const DecodedRegister& reg : decodeRegisterReply(bytes)) {
            view_.setValueText(reg.row, reg.text);
            view_.setValueColourBlack(reg.row);
            if (observed) {
                readings.push_back({reg.row, reg.raw, registerValue(reg.row, reg.raw), reg.text});
            }
        }
        if (observed) {
            return readings;
        }
        return {};
    }
    case ReplyDecoder::NewAddress:
    case ReplyDecoder::ReplierAddress: {
        // After an address change the address is taken from byte 3, otherwise from byte 0, the
        // replier's own. The bytes[at] below relies on addressText giving nothing for a reply too
        // short to hold that byte.
        const std::size_t at = ReplyMode == ReplyDecoder::NewAddress ? 3 : 0;
        const auto address = addressText(bytes, at);
        if (!address) {
            return {};
        }
        view_.setText(Field::SetID0, *address);
        // The station field follows the address just reported, so the next request built from it
        // goes to the device that answered.
        view_.setText(Field::StationID, *address);
        return exchange::AddressPayload{bytes[at]};
    }
    case ReplyDecoder::DeviceInfo:
        if (const auto info = deviceInfoText(bytes)) {
            view_.setText(Field::Type, *info);
            return exchange::DeviceInfoPayload{*info};
        }
        return {};
    case ReplyDecoder::None:
        return {};
    }
    return {};
}

// Must run before the new request is written: it closes off the earlier exchange and discards
// leftover bytes that could pass for the new reply. The threshold is left at 0, so the caller has
// to set its own afterwards, as singleRead and sendStandardRequest do.
void FrmMain::receiveSetUp() {
    exchanges_.supersede();
    comm_.setInBufferCount(0);
    comm_.setInputLen(0);
    comm_.setInputMode(CommControl::kInputModeBinary);
    comm_.setRThreshold(0);
}

// Requests have to be built through here, because dispatchReply checks a register reply against
// lastFrame_. A frame completed elsewhere would leave the previous request as the measure.
RequestFrame FrmMain::completeRequest(const FrameBody& body) {
    CrcBytes crc;
    const RequestFrame frame = completeFrame(body, &crc);
    lastFrame_ = frame;
    HiByte = crc.hiByte;
    LoByte = crc.loByte;
    return frame;
}

// ReplyMode is not touched here, so the caller must set it to suit the request. With the port
// closed the command text is still shown, but nothing is written and only the lamp tells the
// operator.
void FrmMain::sendStandardRequest(const FrameBody& body, int threshold,
                                  const exchange::Tracker::Details& details) {
    view_.setText(Field::State, QString());
    CmdText.clear();
    receiveSetUp();
    const RequestFrame frame = completeRequest(body);
    CmdText = toQString(requestText(frame));
    comm_.setRThreshold(threshold);
    view_.setText(Field::Command, CmdText);
    if (!comm_.portOpen()) {
        view_.bringToFront(Lamp::NotConnected);
        return;
    }
    view_.bringToFront(Lamp::Connected);
    if (!comm_.setOutput(frame)) {
        // The line went away between the test and the write: show the closed state.
        view_.bringToFront(Lamp::NotConnected);
        return;
    }
    // Reached only after a successful write, so a request that never left is not tracked as
    // awaiting a reply.
    exchanges_.requestSent(frame, details);
}

// The number typed in `field`; nullopt, with `refusal` told to the operator, when it is none.
std::optional<double> FrmMain::numberIn(Field field, const char* refusal) {
    const auto value = rules::numericValue(view_.text(field));
    if (!value) {
        tell(refusal);
    }
    return value;
}

// The station typed for a parameter write or a device information read, as a byte; nullopt,
// with the operator told why, when it is not a number or does not fit a byte.
std::optional<std::uint8_t> FrmMain::stationByte() {
    const auto station = numberIn(Field::StationID, messages::kBadStation);
    if (!station) {
        return std::nullopt;
    }
    // Rounds to the nearest whole number, halves to even, before testing the range: 255.4 becomes
    // 255 and passes, while 255.5 becomes 256 and is refused.
    const auto byte = rules::byteConversion(*station);
    if (!byte) {
        tell(messages::kStationOutOfRange);
    }
    return byte;
}

void FrmMain::tell(const char* source) {
    messages_.showMessage({messages::shown(source), messages::shown(messages::kAppTitle), false});
}

// Reads CommRate at the time of the call, so the rate must be set first; 9600 gives "9600,N,8,1",
// meaning no parity, 8 data bits and 1 stop bit.
QString FrmMain::settingsText() const {
    return QString::number(CommRate) + QStringLiteral(",N,8,1");
}

} // namespace kt
