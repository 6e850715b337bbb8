// One exchange on the line at a time, seen from both ends: the program polls a slow, paced
// virtual instrument while the operator types calibration parameters and sends them at random
// moments. The instrument's traffic log shows what reached it and when.
#include "frame_hex.h"
#include "line_timing.h"
#include "sim_process.h"
#include "tool_on_pty.h"

#include "exchange/exchange_facts.h"
#include "modbus/instrument_protocol.h"
#include "operations/parameter_encoding.h"
#include "operations/register_table.h"

#include <QList>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

// The instrument's turnaround and its pace: a character time at the line's rate (9600 baud,
// where both the program and the instrument start).
constexpr auto kReplyDelay = 60ms;
constexpr auto kCharacterTime = kt::sim::characterTime(9600);
constexpr int kWrites = 12;
// The longest pause between two of the operator's steps; a poll's exchange takes about 90 ms
// of the 200 ms period, so a step lands in one about every other time.
constexpr int kLongestPauseMs = 250;
// A click this long before a tick sends a write that is still in flight when the tick comes.
constexpr int kSoonestTickMs = 20;
constexpr int kLatestTickMs = 50;
// Patience for what the program and the instrument do in a few exchanges.
constexpr int kPatienceMs = 3000;

// One line of kt4400r-sim -v: "<seconds.micros> <rx|tx|discard> <hex>".
struct LoggedFrame {
    std::chrono::microseconds at;
    QString direction;
    QByteArray bytes;
};

// The sim's traffic log, taken from its stderr as it comes.
class SimLog {
public:
    explicit SimLog(QProcess& sim) : sim_(sim) {}

    const QList<LoggedFrame>& frames() {
        pending_ += sim_.readAllStandardError();
        qsizetype end = 0;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QList<QByteArray> parts = pending_.first(end).split(' ');
            pending_.remove(0, end + 1);
            if (parts.size() < 3) {
                continue;
            }
            const QList<QByteArray> stamp = parts[0].split('.');
            const QByteArray hex = parts.mid(2).join();
            frames_.append({std::chrono::seconds(stamp.value(0).toLongLong()) +
                                std::chrono::microseconds(stamp.value(1).toLongLong()),
                            QString::fromLatin1(parts[1]), QByteArray::fromHex(hex)});
        }
        return frames_;
    }

    QList<QByteArray> received(std::uint8_t function) {
        QList<QByteArray> requests;
        for (const LoggedFrame& frame : frames()) {
            if (frame.direction == QLatin1String("rx") && frame.bytes.size() > 1 &&
                static_cast<std::uint8_t>(frame.bytes[1]) == function) {
                requests.append(frame.bytes);
            }
        }
        return requests;
    }

private:
    QProcess& sim_;
    QByteArray pending_;
    QList<LoggedFrame> frames_;
};

// A value the operator might type in parameter box `index` (0 to 3), written as the box shows
// it when read back, so the read can be compared as text.
QString typedValue(QRandomGenerator& random, int index) {
    if (kt::registerRow(kt::protocol::kFirstParameterRow + index).write ==
        kt::WriteEncoding::Whole) {
        return QString::number(random.bounded(-99, 100));
    }
    return QString::number(random.bounded(-999, 1000) / 100.0, 'f', 2);
}

// The write of `value` to parameter `index` at station 1, as the instrument receives it.
QByteArray writeFrame(int index, std::uint16_t value) {
    const auto reg = static_cast<std::uint16_t>(kt::protocol::kFirstParameterRegister + index);
    QByteArray body;
    for (const int byte : {1, int(kt::protocol::kWriteSingleRegister), reg >> 8, reg & 0xFF,
                           value >> 8, value & 0xFF}) {
        body.append(static_cast<char>(byte));
    }
    return withCrc(body);
}

QString parameterBox(int index) {
    return QStringLiteral("txtValue(%1)").arg(kt::protocol::kFirstParameterRow + index);
}

} // namespace

class TestWritesWhilePolling : public QObject {
    Q_OBJECT

private slots:
    void writesAtRandomMomentsWhilePollingEachGoOutAloneOnce();
};

void TestWritesWhilePolling::writesAtRandomMomentsWhilePollingEachGoOutAloneOnce() {
    const quint32 seed = qEnvironmentVariableIsSet("KT_WRITES_SEED")
                             ? qEnvironmentVariable("KT_WRITES_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    const auto tellSeed = qScopeGuard([seed] {
        if (QTest::currentTestFailed()) {
            qWarning("seed %u (KT_WRITES_SEED=%u repeats this run)", seed, seed);
        }
    });
    QRandomGenerator random(seed);

    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--pace"), QStringLiteral("--reply-delay"),
                        QString::number(kReplyDelay.count()), QStringLiteral("-v")}),
             qPrintable(sim.failure()));
    SimLog log(sim.process());
    ToolOnPty tool(sim.linkPath());
    QVERIFY(tool.comm().portOpen());

    QList<kt::exchange::Ended> ended;
    QObject::connect(&tool.frm().exchanges(), &kt::exchange::Tracker::ended, &tool.frm(),
                     [&ended](const kt::exchange::Ended& exchange) { ended.append(exchange); });
    const auto pause = [&random] { QTest::qWait(random.bounded(kLongestPauseMs + 1)); };
    const auto pollOnLine = [&tool] {
        const kt::exchange::Tracker& exchanges = tool.frm().exchanges();
        return exchanges.inFlight() &&
               exchanges.lastRequest()->purpose == kt::exchange::Purpose::Poll;
    };

    const QTimer& timer = tool.frm().timer2();
    int ticksDuringWrites = 0;
    QObject::connect(&timer, &QTimer::timeout, &tool.frm(), [&] {
        const kt::exchange::Tracker& exchanges = tool.frm().exchanges();
        ticksDuringWrites +=
            exchanges.inFlight() && exchanges.lastRequest()->purpose == kt::exchange::Purpose::Write
                ? 1
                : 0;
    });

    tool.type("txtTimerSet", QStringLiteral("200"));
    tool.click("cmdOneM");

    // The writes the operator sent, in order, as the frames the instrument must receive.
    QList<QByteArray> expectedWrites;
    std::array<QString, 4> lastTyped;
    int previous = -1;
    int clicksInFlight = 0;
    for (int write = 0; write < kWrites; ++write) {
        pause();
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("1"));
        int index = 0;
        do {
            index = random.bounded(4);
        } while (index == previous);
        previous = index;
        const QString value = typedValue(random, index);
        const QString name = parameterBox(index);
        auto* box = tool.control<QLineEdit>(name);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, value);
        QCOMPARE(box->text(), value);
        pause();
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("1"));
        QVERIFY2(box->text() == value,
                 qPrintable(name + QStringLiteral(" lost the typed ") + value +
                            QStringLiteral(" to a poll: ") + box->text()));

        // The click comes at a random moment, while a poll waits for its reply, or just
        // before a tick, so that the tick comes while the write waits for its reply.
        switch (write % 3) {
        case 1:
            QTRY_VERIFY_WITH_TIMEOUT(pollOnLine(), kPatienceMs);
            QTest::qWait(random.bounded(int(kReplyDelay.count())));
            break;
        case 2:
            QTest::qWait(std::max(0, timer.remainingTime() -
                                         random.bounded(kSoonestTickMs, kLatestTickMs + 1)));
            break;
        default:
            break;
        }
        clicksInFlight += tool.frm().exchanges().inFlight() ? 1 : 0;
        tool.click(QStringLiteral("cmdSet(%1)").arg(index));
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("1"));
        const auto encoded = kt::encodeParameter(index, value.toDouble());
        QVERIFY(encoded);
        expectedWrites.append(writeFrame(index, *encoded));
        lastTyped[static_cast<std::size_t>(index)] = value;
        // The next value goes into another box only once this one's write is on the line.
        QTRY_VERIFY2_WITH_TIMEOUT(log.received(kt::protocol::kWriteSingleRegister).size() > write,
                                  qPrintable(QStringLiteral("write %1 of ").arg(write + 1) + value +
                                             QStringLiteral(" in ") + name +
                                             QStringLiteral(" never reached the instrument")),
                                  kPatienceMs);
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("1"));
    }

    // The polls read every written value back into its box.
    for (int index = 0; index < 4; ++index) {
        if (!lastTyped[static_cast<std::size_t>(index)].isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(tool.text(parameterBox(index)),
                                      lastTyped[static_cast<std::size_t>(index)], kPatienceMs);
        }
    }
    tool.click("cmdStopOnce");
    QTRY_VERIFY_WITH_TIMEOUT(!tool.frm().exchanges().inFlight(), kPatienceMs);
    QCOMPARE(tool.text("txtStationID"), QStringLiteral("1"));

    // Every request the program sent is in the instrument's log, with its reply.
    const auto logged = [&log](const char* direction) {
        return std::count_if(log.frames().begin(), log.frames().end(),
                             [direction](const LoggedFrame& frame) {
                                 return frame.direction == QLatin1String(direction);
                             });
    };
    QTRY_COMPARE_WITH_TIMEOUT(logged("tx"), ended.size(), kPatienceMs);
    QCOMPARE(logged("rx"), ended.size());

    QCOMPARE(log.received(kt::protocol::kWriteSingleRegister), expectedWrites);

    // The instrument took every request whole, and none while a reply was due or on its way:
    // each reply's last byte leaves no earlier than its delay and pace allow.
    std::optional<std::chrono::microseconds> replyEnd;
    const QList<LoggedFrame>& frames = log.frames();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const LoggedFrame& frame = frames[i];
        const QString where = QStringLiteral(" at line %1 of the log: ").arg(i + 1) +
                              frame.direction + ' ' + toHex(frame.bytes);
        QVERIFY2(frame.direction != QLatin1String("discard"), qPrintable("discarded" + where));
        if (frame.direction == QLatin1String("rx")) {
            const auto early = replyEnd ? *replyEnd - frame.at : -1us;
            QVERIFY2(early.count() < 0,
                     qPrintable(QStringLiteral("a request %1 us before the end of the reply "
                                               "to the one before")
                                    .arg(early.count()) +
                                where));
            QVERIFY2(i + 1 < frames.size() && frames[i + 1].direction == QLatin1String("tx"),
                     qPrintable("no reply" + where));
        } else {
            replyEnd = frame.at + kReplyDelay + kCharacterTime * (frame.bytes.size() - 1);
        }
    }

    // The program saw the same: each exchange ended on its reply, none cut short by the next.
    for (const kt::exchange::Ended& exchange : ended) {
        QVERIFY2(exchange.outcome == kt::exchange::Outcome::Ok &&
                     exchange.cause != kt::exchange::EndCause::Superseded,
                 qPrintable(QStringLiteral("exchange %1 (%2) ended %3/%4 after %5 ms")
                                .arg(exchange.request.id)
                                .arg(toHex(exchange.received))
                                .arg(int(exchange.outcome))
                                .arg(int(exchange.cause))
                                .arg(exchange.roundTripMs)));
    }
    QVERIFY(tool.messages.shown.isEmpty());
    // The run showed both waits.
    QVERIFY2(clicksInFlight > 0, "no 设置 came while an exchange was in flight");
    QVERIFY2(ticksDuringWrites > 0, "no polling tick came while a write was in flight");
}

QTEST_MAIN(TestWritesWhilePolling)
#include "tst_writes_while_polling.moc"
