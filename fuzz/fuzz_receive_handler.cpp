// The receive handler of the real program, in every reply mode: the command that sets the mode
// is clicked, its request is taken off the line, and the input is written back as the reply.
// Every receive event is checked as it happens: what txtState shows, and what the reply went
// into; every byte written must reach the program, through an event or left in its buffer.
#include "fuzz_check.h"
#include "program_on_line.h"
#include "reply_expectations.h"

#include "exchange/reply_check.h"
#include "modbus/crc16.h"
#include "modbus/instrument_protocol.h"
#include "ui/program.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using kt::ReplyDecoder;
namespace protocol = kt::protocol;
using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kLongestReply = 256; // well inside the pseudo-terminal's buffer
constexpr int kPatienceMs = 5000;
constexpr int kRequestLength = 8;

struct Command {
    void (kt::FrmMain::*click)();
    ReplyDecoder replyMode;
    std::uint8_t function;
};

constexpr std::array<Command, 4> kCommands = {{
    {&kt::FrmMain::comDoOnceClick, ReplyDecoder::RegisterValues, protocol::kReadHoldingRegisters},
    {&kt::FrmMain::cmdChangeIDClick, ReplyDecoder::NewAddress, protocol::kWriteSingleRegister},
    {&kt::FrmMain::cmdReadAddClick, ReplyDecoder::ReplierAddress, protocol::kReadHoldingRegisters},
    {&kt::FrmMain::command2Click, ReplyDecoder::DeviceInfo, protocol::kReadDeviceInfo},
}};

// The bytes that make the program raise a receive event for the reply it waits for.
int replyThreshold(ReplyDecoder replyMode, int registers) {
    switch (replyMode) {
    case ReplyDecoder::RegisterValues:
        return protocol::registerReplyLength(registers);
    case ReplyDecoder::DeviceInfo:
        return protocol::kDeviceInfoReplyLength;
    case ReplyDecoder::NewAddress:
    case ReplyDecoder::ReplierAddress:
    case ReplyDecoder::None:
        break;
    }
    return protocol::kShortReplyThreshold;
}

// The fields that a receive event may change, as they were before it.
struct Shown {
    std::array<QString, protocol::kRegisterCount> values;
    QString setId0;
    QString stationId;
    QString type;
    bool operator==(const Shown&) const = default;
};

class Bench {
public:
    // The port's events arrive from the event loop, so none is missed by connecting after the
    // program has started.
    Bench() {
        QObject::connect(&line_.comm(), &kt::CommControl::OnComm, [this] { afterEvent(); });
    }

    bool portOpen() { return line_.comm().portOpen(); }

    void exchange(const Command& command, int registers, Bytes reply);

private:
    kt::MainWindow& window() { return line_.window(); }
    kt::FrmMain& frm() { return line_.frm(); }
    PtyPair& far() { return *line_.instrument; } // the instrument's end of COM1

    void prepareFields(int registers);
    Shown snapshot();
    void checkRequest(const Command& command);
    void afterEvent();
    void checkDispatch(Bytes chunk);
    kt::exchange::ExpectedReply expectedReply() const;

    ProgramOnLine line_;

    // The exchange under way.
    ReplyDecoder replyMode_ = ReplyDecoder::None;
    int threshold_ = 0;
    // Station and function of the request on the line: a register reply answers them.
    std::uint8_t requestStation_ = 0;
    std::uint8_t requestFunction_ = 0;
    Bytes reply_;
    std::size_t handled_ = 0; // reply bytes that receive events have taken so far
    bool decided_ = false;    // an address or device information reply has been judged
    std::int32_t recvCount_ = 0;
    Shown shown_;
};

// Lives for the whole run, like the application.
Bench* bench = nullptr;

void Bench::prepareFields(int registers) {
    kt::MainWindow& w = window();
    w.setText(kt::Field::StationID, QStringLiteral("1"));
    w.setText(kt::Field::FunID, QStringLiteral("3"));
    w.setText(kt::Field::StartID, QStringLiteral("0"));
    w.setText(kt::Field::DataLength, QString::number(registers));
    w.setText(kt::Field::SetID0, QStringLiteral("1"));
    w.setText(kt::Field::SetID1, QStringLiteral("2"));
    // Level with the receive count, so that the single read is never held back.
    w.setText(kt::Field::Counter, w.text(kt::Field::ErrCounter));
}

Shown Bench::snapshot() {
    Shown now;
    for (int row = 0; row < protocol::kRegisterCount; ++row) {
        now.values[static_cast<std::size_t>(row)] = window().valueText(row);
    }
    now.setId0 = window().text(kt::Field::SetID0);
    now.stationId = window().text(kt::Field::StationID);
    now.type = window().text(kt::Field::Type);
    return now;
}

void Bench::checkRequest(const Command& command) {
    FUZZ_CHECK(line_.messages.shown.isEmpty());
    FUZZ_CHECK(frm().ReplyMode == command.replyMode);
    FUZZ_CHECK(line_.comm().rThreshold() == threshold_);
    const QByteArray request = far().readExactly(kRequestLength, kPatienceMs);
    FUZZ_CHECK(request.size() == kRequestLength);
    const Bytes frame(reinterpret_cast<const std::uint8_t*>(request.constData()), kRequestLength);
    FUZZ_CHECK(frame[1] == command.function);
    FUZZ_CHECK(kt::crc16Value(frame) == 0);
    requestStation_ = frame[0];
    requestFunction_ = frame[1];
}

void Bench::exchange(const Command& command, int registers, Bytes reply) {
    prepareFields(registers);
    FUZZ_CHECK(far().readAvailable().isEmpty());
    replyMode_ = command.replyMode;
    threshold_ = replyThreshold(command.replyMode, registers);
    reply_ = reply;
    handled_ = 0;
    decided_ = false;
    recvCount_ = frm().RecvCount;
    shown_ = snapshot();

    // The last exchange ends now rather than when its reply window passes: a command given
    // while one is in flight would wait for it.
    frm().exchanges().supersede();
    // A request waits for the silence between frames after the last byte received: let it pass
    // first, so that the command sends at once.
    std::this_thread::sleep_for(line_.comm().silenceLeft());
    (frm().*command.click)();
    checkRequest(command);
    far().write(QByteArray(reinterpret_cast<const char*>(reply.data()),
                           static_cast<qsizetype>(reply.size())));

    // Events take the bytes while a threshold's worth waits; a remainder below it stays in the
    // program's buffer, where nothing else can take it but this read.
    QByteArray leftOver;
    QElapsedTimer clock;
    clock.start();
    while (handled_ + static_cast<std::size_t>(leftOver.size()) < reply.size()) {
        FUZZ_CHECK(clock.elapsed() < kPatienceMs);
        QCoreApplication::processEvents();
        if (reply.size() - handled_ - static_cast<std::size_t>(leftOver.size()) <
            static_cast<std::size_t>(threshold_)) {
            leftOver += line_.comm().input();
        }
    }
    const Bytes rest = reply.subspan(handled_);
    FUZZ_CHECK(
        std::equal(rest.begin(), rest.end(), leftOver.begin(), leftOver.end(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    FUZZ_CHECK(handled_ > 0 || window().text(kt::Field::State).isEmpty());
    FUZZ_CHECK(line_.messages.shown.isEmpty());
}

// Runs right after the program's own receive handler, for each event.
void Bench::afterEvent() {
    FUZZ_CHECK(line_.comm().commEvent() == kt::CommControl::kEvReceive);
    FUZZ_CHECK(frm().RecvCount == recvCount_ + 1);
    recvCount_ = frm().RecvCount;

    const QString state = window().text(kt::Field::State);
    FUZZ_CHECK(state.size() % 3 == 0);
    const auto length = static_cast<std::size_t>(state.size() / 3);
    FUZZ_CHECK(length >= static_cast<std::size_t>(threshold_));
    FUZZ_CHECK(handled_ + length <= reply_.size());
    const Bytes chunk = reply_.subspan(handled_, length);
    FUZZ_CHECK(state == fuzz::expectedReceiveText(chunk));
    handled_ += length;

    checkDispatch(chunk);
    FUZZ_CHECK(window().frontLamp() == kt::Lamp::Connected);
    shown_ = snapshot();
}

// What the reply to the request on the line must look like.
kt::exchange::ExpectedReply Bench::expectedReply() const {
    std::size_t length = protocol::kDeviceInfoReplyLength;
    if (replyMode_ == ReplyDecoder::ReplierAddress) {
        return {std::nullopt, requestFunction_,
                static_cast<std::size_t>(protocol::registerReplyLength(1))};
    }
    if (replyMode_ == ReplyDecoder::NewAddress) {
        length = protocol::kShortReplyThreshold;
    }
    return {requestStation_, requestFunction_, length};
}

// The reply went where its mode sends it, and nowhere else.
void Bench::checkDispatch(Bytes chunk) {
    Shown expected = shown_;
    switch (replyMode_) {
    case ReplyDecoder::RegisterValues:
        // Only a frame whose CRC checks (a frame with its CRC appended checks to 0) and that
        // comes from the station asked, with the function asked, is decoded.
        if (chunk.size() < 3 || kt::crc16Value(chunk) != 0 || chunk[0] != requestStation_ ||
            chunk[1] != requestFunction_) {
            break;
        }
        for (std::size_t k = 0; k < fuzz::expectedRegisterCount(chunk); ++k) {
            const fuzz::RowValue value =
                fuzz::expectedRowValue(static_cast<int>(k), fuzz::registerAt(chunk, k));
            expected.values[k] = fuzz::decimalForm(value);
        }
        break;
    case ReplyDecoder::NewAddress:
    case ReplyDecoder::ReplierAddress:
    case ReplyDecoder::DeviceInfo: {
        // Decided once, when what came so far is more than a part of a reply: only a whole
        // frame from the station asked (any, for the address read), with the function asked,
        // is shown; what comes after the decision answers nothing.
        if (decided_) {
            break;
        }
        const auto check = kt::exchange::checkReply(expectedReply(), reply_.first(handled_));
        if (check.outcome == kt::exchange::Outcome::Short) {
            break;
        }
        decided_ = true;
        if (check.outcome != kt::exchange::Outcome::Ok) {
            break;
        }
        const Bytes frame = reply_.first(handled_);
        if (replyMode_ == ReplyDecoder::DeviceInfo) {
            expected.type = fuzz::expectedDeviceInfo(frame);
        } else {
            expected.setId0 =
                QString::number(frame[replyMode_ == ReplyDecoder::NewAddress ? 3 : 0]);
            expected.stationId = expected.setId0;
        }
        break;
    }
    case ReplyDecoder::None:
        break;
    }
    FUZZ_CHECK(snapshot() == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to these for the life of the application.
    static int argc = 1;
    static char name[] = "fuzz_receive_handler";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    bench = new Bench;
    if (!bench->portOpen()) {
        std::fprintf(stderr, "the program could not open the pseudo-terminal as COM1\n");
        std::abort();
    }
    return 0;
}

// Byte 0 picks the command (and, for the single read, how many registers it asks for) in its
// low seven bits; the rest is the reply. With bit 7 set the reply's last two bytes are replaced
// by the CRC of the bytes before them, so that frames that check, which random bytes seldom
// are, reach the decoders as often as broken ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size - 1 > kLongestReply) {
        return 0;
    }
    constexpr std::uint8_t kCrcMended = 0x80;
    const int pick = data[0] & ~kCrcMended;
    const Command& command = kCommands[static_cast<std::size_t>(pick) % kCommands.size()];
    const int registers =
        (pick / static_cast<int>(kCommands.size())) % (protocol::kRegisterCount + 1);
    std::vector<std::uint8_t> reply(data + 1, data + size);
    if ((data[0] & kCrcMended) != 0 && reply.size() >= 3) {
        const std::uint16_t crc = kt::crc16Value(Bytes(reply).first(reply.size() - 2));
        reply[reply.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
        reply[reply.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    }
    bench->exchange(command, registers, reply);
    return 0;
}
