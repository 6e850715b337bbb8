#include "frm_main.h"

#include "core/messages.h"
#include "core/number_rules.h"
#include "exchange/purposes.h"
#include "exchange/reply_check.h"
#include "exchange/reply_payload.h"
#include "modbus/hex_text.h"
#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"
#include "serial/baud_rates.h"
#include "serial/port_assignment.h"

#include <limits>

namespace kt {

namespace {

QString toQString(const std::string& ascii) {
    return QString::fromLatin1(ascii);
}

std::span<const std::uint8_t> asBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

} // namespace

FrmMain::FrmMain(FormView& view, CommControl& comm, MessageSink& messages, exchange::Clock* clock,
                 QObject* parent)
    : QObject(parent), view_(view), comm_(comm), messages_(messages), line_(comm),
      exchanges_(line_, clock != nullptr ? *clock : systemClock_),
      lease_(
          comm_, [this] { return polling(); },
          [this] { return operatorExchangeInFlight() || !waiting_.empty(); }) {
    timer2_.setTimerType(Qt::PreciseTimer);
    connect(&timer2_, &QTimer::timeout, this, &FrmMain::timer2Tick);
    connect(&comm_, &CommControl::OnComm, this, &FrmMain::onComm);
    connect(&comm_, &CommControl::portOpened, &exchanges_, &exchange::Tracker::portOpened);
    connect(&comm_, &CommControl::portClosing, &exchanges_, &exchange::Tracker::portClosing);
    connect(&comm_, &CommControl::portOpenFailed, &exchanges_, &exchange::Tracker::portOpenFailed);
    // A line that went away while polling is met by the next read at once, which finds the
    // port closed: it says so and silences the polling, so that every view beside the window
    // sees the main window idle from then on.
    connect(&comm_, &CommControl::portLost, this, [this] {
        exchanges_.portLost();
        dropWaitingTick();
        if (timer2_.isActive() && PollEnabled) {
            afterHandler([this] { singleRead(exchange::Purpose::Poll); });
        }
    });
    connect(&exchanges_, &exchange::Tracker::ended, this, &FrmMain::exchangeEnded);
}

void FrmMain::onComm() {
    const int event = comm_.commEvent();
    if (lease_.held() && event == CommControl::kEvReceive) {
        return;
    }
    if (gate_.busy()) {
        gate_.hold(event, CommControl::kEvReceive);
        return;
    }
    handle([&] { receiveHandler(event); });
}

bool FrmMain::refusedWhileHeld() {
    if (lease_.held()) {
        tell(lease_.lentMessage());
    }
    return lease_.held();
}

void FrmMain::drainPendingEvents() {
    while (gate_.hasHeld() || gate_.hasDeferred()) {
        if (gate_.hasHeld()) {
            const int event = gate_.takeHeld();
            gate_.run([&] { receiveHandler(event); });
        } else {
            gate_.run(gate_.takeDeferred());
        }
    }
}

void FrmMain::operatorCommand(std::function<void()> body) {
    handleUnlessHeld([&] {
        if (exchanges_.inFlight() || !waiting_.empty() || !lineSilent()) {
            waiting_.push_back(std::move(body));
            runAfterSilence();
            return;
        }
        body();
    });
}

bool FrmMain::lineSilent() const {
    return comm_.silenceLeft() <= std::chrono::microseconds::zero();
}

// What waits for the line only because a reply has just ended runs once the silence between
// frames has passed.
void FrmMain::runAfterSilence() {
    if (!exchanges_.inFlight()) {
        comm_.whenSilent([this] { afterHandler([this] { runWaiting(); }); });
    }
}

bool FrmMain::operatorExchangeInFlight() const {
    return exchanges_.inFlight() && exchanges_.lastRequest() &&
           exchanges_.lastRequest()->purpose != exchange::Purpose::Poll;
}

// Each waiting command runs in full, as if clicked now; one that sends a request makes the
// rest wait for its exchange.
void FrmMain::runWaiting() {
    while (!exchanges_.inFlight() && !waiting_.empty()) {
        if (!lineSilent()) {
            runAfterSilence();
            return;
        }
        std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        if (!next) {
            tickWaiting_ = false;
            if (timer2_.isActive()) {
                pollingTick();
            }
        } else if (!refusedWhileHeld()) {
            next();
        }
    }
}

void FrmMain::afterHandler(std::function<void()> work) {
    if (gate_.busy()) {
        gate_.defer(std::move(work));
    } else {
        handle(work);
    }
}

void FrmMain::exchangeEnded(const exchange::Ended& ended) {
    // The exchanges of a view that has borrowed the line are its own.
    if (exchange::purposeFacts(ended.request.purpose).sender != exchange::Sender::MainWindow) {
        return;
    }
    // A read's reply was shown as it was taken: with nothing waiting, a poll's end asks for
    // no work after its handler.
    const bool shown =
        exchange::purposeFacts(ended.request.purpose).reply == exchange::ReplyShape::Registers;
    if (shown && waiting_.empty()) {
        return;
    }
    afterHandler([this, ended, shown] {
        if (!shown) {
            showCheckedReply(ended);
        }
        runWaiting();
    });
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
        const QString wanted = QStringLiteral("COM%1").arg(CommNum);
        for (int position = 0; position < kStartupSearchedPorts && position < ports.size();
             ++position) {
            if (ports[position] == wanted) {
                view_.selectPortEntry(position);
                selectPort();
                break;
            }
        }

        view_.setText(Field::Counter, QStringLiteral("1"));
        view_.setText(Field::ErrCounter, QStringLiteral("1"));
        RecvCount = 1;
        PollEnabled = true;
    });
}

void FrmMain::receiveHandler(int commEvent) {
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
    // The address, the write echo and the device information are shown once the exchange has
    // ended on a reply that checks (exchangeEnded): they are taken at a threshold below their
    // length, and the rest may come later.
    exchange::Payload readings;
    if (ReplyMode == ReplyDecoder::RegisterValues) {
        readings = showRegisterReply(asBytes(received));
    }
    exchanges_.replyHandled(asBytes(received), std::move(readings));
    view_.bringToFront(Lamp::Connected);
    view_.showNow();
}

// A frame that is corrupted or answers another request is no measurement: the boxes keep
// their values. A calibration parameter's box that the operator is typing in keeps the typed
// text; the value read is kept for Escape. The readings shown, when the exchanges are observed.
exchange::Payload FrmMain::showRegisterReply(std::span<const std::uint8_t> bytes) {
    const exchange::ExpectedReply expected{lastFrame_[0], lastFrame_[1],
                                           static_cast<std::size_t>(ReplyLength)};
    if (exchange::checkReply(expected, bytes).outcome != exchange::Outcome::Ok) {
        return {};
    }
    const std::vector<DecodedRegister> decoded = decodeRegisterReply(bytes);
    for (const DecodedRegister& reg : decoded) {
        const int parameter = reg.row - protocol::kFirstParameterRow;
        const bool isParameter = parameter >= 0 && parameter < protocol::kParameterCount;
        if (isParameter) {
            lastRead_[static_cast<std::size_t>(parameter)] = reg.text;
            if (edited_[static_cast<std::size_t>(parameter)]) {
                continue;
            }
        }
        view_.setValueText(reg.row, reg.text);
        view_.setValueColourBlack(reg.row);
    }
    if (exchanges_.observed()) {
        // The boxes fill from the first, whatever register the read started at; the readings
        // say what each register stands for by its own row.
        return exchange::registerReadings(lastFrame_[2] << 8 | lastFrame_[3], decoded);
    }
    return {};
}

// The reply of an address read, an address change, a parameter write or a device information
// read changes the window only when it checks: from the station asked (any station for the
// address read), with the function asked, its CRC right.
void FrmMain::showCheckedReply(const exchange::Ended& ended) {
    if (ended.outcome != exchange::Outcome::Ok || ended.cause == exchange::EndCause::Superseded) {
        return;
    }
    const exchange::Payload payload = exchange::payloadOf(ended.request, asBytes(ended.received));
    if (const auto* address = std::get_if<exchange::AddressPayload>(&payload)) {
        const QString text = QString::number(address->address);
        view_.setText(Field::SetID0, text);
        view_.setText(Field::StationID, text);
    } else if (const auto* info = std::get_if<exchange::DeviceInfoPayload>(&payload)) {
        view_.setText(Field::Type, info->text);
    }
    view_.showNow();
}

void FrmMain::txtValueEdited(int row) {
    const int parameter = row - protocol::kFirstParameterRow;
    if (parameter >= 0 && parameter < protocol::kParameterCount) {
        edited_[static_cast<std::size_t>(parameter)] = true;
    }
}

void FrmMain::txtValueEscape(int row) {
    const int parameter = row - protocol::kFirstParameterRow;
    if (parameter < 0 || parameter >= protocol::kParameterCount) {
        return;
    }
    edited_[static_cast<std::size_t>(parameter)] = false;
    if (const auto& read = lastRead_[static_cast<std::size_t>(parameter)]) {
        view_.setValueText(row, *read);
        view_.setValueColourBlack(row);
        view_.showNow();
    }
}

void FrmMain::useStation(int station, int baud) {
    handleUnlessHeld([&] {
        const int position = static_cast<int>(view_.baudEntries().indexOf(QString::number(baud)));
        if (position >= 0 && position != view_.selectedBaudEntry()) {
            view_.selectBaudEntry(position);
            selectBaudRate();
        }
        view_.setText(Field::StationID, QString::number(station));
        view_.setText(Field::SetID0, QString::number(station));
        view_.showNow();
    });
}

void FrmMain::receiveSetUp() {
    exchanges_.supersede();
    comm_.setInBufferCount(0);
    comm_.setInputLen(0);
    comm_.setInputMode(CommControl::kInputModeBinary);
    comm_.setRThreshold(0);
}

RequestFrame FrmMain::completeRequest(const FrameBody& body) {
    CrcBytes crc;
    const RequestFrame frame = completeFrame(body, &crc);
    lastFrame_ = frame;
    HiByte = crc.hiByte;
    LoByte = crc.loByte;
    return frame;
}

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
    const auto byte = rules::byteConversion(*station);
    if (!byte) {
        tell(messages::kStationOutOfRange);
    }
    return byte;
}

void FrmMain::tell(const char* source) {
    messages_.showMessage({messages::shown(source), messages::shown(messages::kAppTitle), false});
}

QString FrmMain::settingsText() const {
    return QString::number(CommRate) + QStringLiteral(",N,8,1");
}

} // namespace kt
