// The exchange tracker on its own, over a fake line and a fake clock: when an exchange is in
// flight, when and how it ends (a reply taken whole or in part, the rest found when due, the
// window passed, the next request, a line lost), and what it saw.
#include "frame_hex.h"

#include "exchange/exchange_tracker.h"
#include "modbus/request_frame.h"

#include <QTest>

#include <vector>

using kt::exchange::EndCause;
using kt::exchange::Outcome;
using kt::exchange::Purpose;
using kt::exchange::Tracker;
using namespace std::chrono_literals;

// Drives a Tracker through requests, handled bytes and moments of time, with no real port and no
// real waiting. FakeLine holds the bytes not yet taken, FakeClock holds one armed call and runs it
// when advanceTo reaches its moment, and Ends records what the tracker reports. A test sends a
// request, hands over bytes or leaves them on the line, moves the clock and then checks the
// recorded ends. Bytes must be on the line before the clock passes the moment at which the tracker
// looks for them.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(EndCause)
Q_DECLARE_METATYPE(Purpose)

namespace {

class FakeLine : public kt::exchange::LineView {
public:
    // Looking does not empty the line: the same bytes come back at the next call until a test
    // changes `waiting` itself.
    QByteArray waitingBytes() override { return waiting; }
    QString deviceName() const override { return QStringLiteral("/dev/fake"); }
    // The end times in the table below fit this rate, at which a character of 10 bits takes about
    // 1.04 ms.
    int baudRate() const override { return 9600; }
    int comNumber() const override { return 1; }

    QByteArray waiting;
};

// Time moves only when the test says so; the armed call runs once its moment has come.
class FakeClock : public kt::exchange::Clock {
public:
    kt::exchange::WallClock::time_point wallNow() const override {
        return kt::exchange::WallClock::time_point{} + elapsed;
    }
    kt::exchange::SteadyClock::time_point steadyNow() const override {
        return kt::exchange::SteadyClock::time_point{} + elapsed;
    }
    // There is one slot, so arming again replaces the call armed before. The parameter hides the
    // member of the same name, hence `this->due`.
    void callAfter(std::chrono::milliseconds after, std::function<void()> due) override {
        dueAt = elapsed + after;
        this->due = std::move(due);
    }
    void cancel() override { due = {}; }

    // Runs armed calls in a loop, because a call may arm the next one inside the same step. A part
    // echo taken at 20 ms has its look at 43 ms and then its window's end at 117 ms, both within
    // one advance to 1000 ms. A call that kept arming itself with no delay would hold the loop
    // forever.
    void advanceTo(std::chrono::milliseconds moment) {
        while (due && dueAt <= moment) {
            // Time stands at the call's own moment while it runs, so what it measures or arms
            // counts from there and not from `moment`.
            elapsed = dueAt;
            // The slot is emptied before the call runs; clearing it afterwards would throw away
            // whatever the call had just armed.
            std::exchange(due, {})();
        }
        // The clock does not run backwards when `moment` is already past.
        elapsed = std::max(elapsed, moment);
    }

    std::chrono::milliseconds elapsed{0};
    std::chrono::milliseconds dueAt{0};
    std::function<void()> due;
};

class Ends : public kt::exchange::Observer {
public:
    void exchangeEnded(const kt::exchange::Ended& ended) override { ends.push_back(ended); }
    void portChanged(const kt::exchange::PortEvent& event) override { ports.push_back(event); }
    std::vector<kt::exchange::Ended> ends;
    std::vector<kt::exchange::PortEvent> ports;
};

// Takes the request without its CRC. `body` must hold at least as many bytes as a FrameBody, since
// the loop runs over the size of the frame body and not over that of the argument.
kt::RequestFrame frameOf(const QByteArray& body) {
    kt::FrameBody frameBody{};
    for (std::size_t i = 0; i < frameBody.size(); ++i) {
        frameBody[i] = static_cast<std::uint8_t>(body[static_cast<qsizetype>(i)]);
    }
    return kt::completeFrame(frameBody, nullptr);
}

// The span points into `data` and copies nothing, so the array must outlive the call that reads
// it.
std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

} // namespace

class TestTracker : public QObject {
    Q_OBJECT

private slots:
    // The expected windows are the time on the wire of the 8 request bytes and the reply, at 10
    // bits each, plus 100 ms, rounded up. For 25 bytes at 9600 that is 33 characters, 34.4 ms,
    // hence 135; for the 8 byte echo it is 16 characters, 16.7 ms, hence 117.
    void replyWindows_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("replyBytes");
        QTest::addColumn<int>("windowMs");
        QTest::newRow("ten registers at 9600") << 9600 << 25 << 135;
        QTest::newRow("ten registers at 2400") << 2400 << 25 << 238;
        QTest::newRow("ten registers at 38400") << 38400 << 25 << 109;
        QTest::newRow("write echo at 9600") << 9600 << 8 << 117;
    }
    void replyWindows() {
        QFETCH(int, baud);
        QFETCH(int, replyBytes);
        QFETCH(int, windowMs);
        QCOMPARE(Tracker::replyWindow(baud, static_cast<std::size_t>(replyBytes)).count(),
                 windowMs);
    }

    // A request at 0 ms; at `handledAtMs` the receive handler takes `handled`; from then on
    // `waiting` waits below the threshold, and more of it from `laterAtMs`. Where and when the
    // exchange ends.
    void howAnExchangeEnds_data() {
        // In the rows, a `handledAtMs` of -1 means that the handler takes nothing, and a
        // `laterAtMs` of 0 that no more bytes come.
        QTest::addColumn<Purpose>("purpose");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("handled");
        QTest::addColumn<int>("handledAtMs");
        QTest::addColumn<QByteArray>("waiting");
        QTest::addColumn<int>("laterAtMs");
        QTest::addColumn<QByteArray>("later");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<EndCause>("cause");
        QTest::addColumn<int>("endedAtMs");

        const QByteArray read1 = fromHex("01 03 00 00 00 01");
        const QByteArray one = withCrc(fromHex("01 03 02 00 64"));
        QTest::newRow("whole reply taken: ends there")
            << Purpose::Read << read1 << one << 12 << QByteArray() << 0 << QByteArray()
            << Outcome::Ok << EndCause::Handled << 12;
        // Seven bytes are the full length for one register, so the exchange ends at 12 ms although
        // the CRC does not match; waiting longer could not mend it.
        QTest::newRow("a broken whole reply ends there too")
            << Purpose::Read << read1 << fromHex("01 03 02 00 64 00 00") << 12 << QByteArray() << 0
            << QByteArray() << Outcome::CrcError << EndCause::Handled << 12;
        // Request and reply make 15 characters, 15.6 ms at 9600; with the 100 ms that gives 116.
        QTest::newRow("nothing: the window passes")
            << Purpose::Read << read1 << QByteArray() << -1 << QByteArray() << 0 << QByteArray()
            << Outcome::NoReply << EndCause::ReplyWindow << 116;
        QTest::newRow("an exception below the threshold: looked at when the window passes")
            << Purpose::Read << read1 << QByteArray() << -1 << withCrc(fromHex("01 83 02")) << 0
            << QByteArray() << Outcome::Exception << EndCause::ReplyWindow << 116;

        // The write's echo is taken at six bytes: its last two are looked for once due (two
        // characters and the slack after the handler took the six).
        const QByteArray write = fromHex("01 06 0A 00 00 96");
        const QByteArray echo = withCrc(write);
        // Two characters take 2.1 ms; with 20 ms of slack, rounded up, the look comes 23 ms after
        // the handler, at 20 + 23 = 43.
        QTest::newRow("echo in part, the rest there when due")
            << Purpose::Write << write << echo.left(6) << 20 << echo.mid(6) << 0 << QByteArray()
            << Outcome::Ok << EndCause::Handled << 43;
        // The look at 43 ms finds nothing, and the bytes that come at 60 ms are not noticed until
        // the window ends at 117, so the outcome is Ok but the cause is ReplyWindow.
        QTest::newRow("echo in part, the rest only later: the window's end")
            << Purpose::Write << write << echo.left(6) << 20 << QByteArray() << 60 << echo.mid(6)
            << Outcome::Ok << EndCause::ReplyWindow << 117;
        QTest::newRow("echo in part and never whole: short at the window's end")
            << Purpose::Write << write << echo.left(6) << 20 << QByteArray() << 0 << QByteArray()
            << Outcome::Short << EndCause::ReplyWindow << 117;
        // The 15 bytes are judged as one reply: the echo at their end is not picked out, and the
        // exchange ends at once.
        QTest::newRow("a poll's late reply and the echo together: a CRC error")
            << Purpose::Write << write << one + echo << 20 << QByteArray() << 0 << QByteArray()
            << Outcome::CrcError << EndCause::Handled << 20;
        const QByteArray fromOther = withCrc(fromHex("07 06 0A 00 00 96"));
        // The length and the CRC are right here, so the station byte, 07 in place of 01, is what
        // decides the outcome.
        QTest::newRow("an echo from another station")
            << Purpose::Write << write << fromOther << 20 << QByteArray() << 0 << QByteArray()
            << Outcome::WrongStation << EndCause::Handled << 20;
        // The address read is answered from the instrument's own address.
        const QByteArray addressRead = fromHex("FA 03 00 00 00 01");
        const QByteArray fromFive = withCrc(fromHex("05 03 02 00 05"));
        // The request goes to FA and the answer comes from 05, which for this purpose is no
        // WrongStation. One character is due, 1.04 ms and the 20 ms of slack, so the look comes at
        // 15 + 22 = 37.
        QTest::newRow("address read: six bytes, then the seventh")
            << Purpose::AddressRead << addressRead << fromFive.left(6) << 15 << fromFive.mid(6) << 0
            << QByteArray() << Outcome::Ok << EndCause::Handled << 37;
    }
    // Plays one row: send at 0 ms, hand over, leave bytes on the line, add the later ones, then
    // run far past each window in the table.
    void howAnExchangeEnds() {
        QFETCH(Purpose, purpose);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, handled);
        QFETCH(int, handledAtMs);
        QFETCH(QByteArray, waiting);
        QFETCH(int, laterAtMs);
        QFETCH(QByteArray, later);
        QFETCH(Outcome, outcome);
        QFETCH(EndCause, cause);
        QFETCH(int, endedAtMs);

        FakeLine line;
        FakeClock clock;
        Tracker tracker(line, clock);
        Ends ends;
        tracker.addObserver(&ends);
        tracker.requestSent(frameOf(body), {.purpose = purpose});
        QVERIFY(tracker.inFlight());
        if (handledAtMs >= 0) {
            clock.advanceTo(std::chrono::milliseconds(handledAtMs));
            tracker.replyHandled(bytesOf(handled));
        }
        // Set after the handler's call, so the tracker cannot find the rest while it is still
        // being given the first part.
        line.waiting = waiting;
        if (laterAtMs > 0) {
            clock.advanceTo(std::chrono::milliseconds(laterAtMs));
            line.waiting += later;
        }
        clock.advanceTo(1000ms);

        // One end in all: a look or a window still armed after the exchange had ended would show
        // as a second one.
        QCOMPARE(ends.ends.size(), std::size_t{1});
        const kt::exchange::Ended& ended = ends.ends.front();
        QVERIFY(!tracker.inFlight());
        QCOMPARE(ended.outcome, outcome);
        QCOMPARE(ended.cause, cause);
        // The request went out at 0 ms, so the round trip equals the moment of the end.
        QCOMPARE(qRound(ended.roundTripMs), endedAtMs);
        // Bytes the handler took and bytes still on the line are both reported, in the order in
        // which they came.
        QCOMPARE(toHex(ended.received), toHex(handled + waiting + later));
    }

    // The next request, or a line that goes away, ends the exchange in flight at once.
    void anExchangeEndsBeforeItsWindow() {
        FakeLine line;
        FakeClock clock;
        Tracker tracker(line, clock);
        Ends ends;
        tracker.addObserver(&ends);
        tracker.requestSent(frameOf(fromHex("01 03 00 00 00 0A")), {.purpose = Purpose::Poll});
        clock.advanceTo(30ms);
        // Two bytes still on the line make the first exchange Short and not NoReply: the tracker
        // looks at the line once more before the new request replaces the old.
        line.waiting = fromHex("01 03");
        tracker.requestSent(frameOf(fromHex("01 03 00 00 00 0A")), {.purpose = Purpose::Poll});
        QCOMPARE(ends.ends.size(), std::size_t{1});
        QCOMPARE(ends.ends[0].cause, EndCause::Superseded);
        QCOMPARE(ends.ends[0].outcome, Outcome::Short);
        QVERIFY(tracker.inFlight());

        clock.advanceTo(40ms);
        // The fake line keeps its bytes until told otherwise; left there, they could be taken for
        // an answer to the second request.
        line.waiting.clear();
        tracker.portLost();
        QCOMPARE(ends.ends.size(), std::size_t{2});
        QCOMPARE(ends.ends[1].cause, EndCause::Superseded);
        QCOMPARE(ends.ends[1].outcome, Outcome::NoReply);
        QVERIFY(!tracker.inFlight());
        QCOMPARE(ends.ports.size(), std::size_t{1});
        QCOMPARE(ends.ports[0].state, kt::exchange::PortState::Lost);
        // Nothing is left armed: the window of the lost request does not end anything later.
        clock.advanceTo(1000ms);
        QCOMPARE(ends.ends.size(), std::size_t{2});
    }

    // Bytes that come when no request waits belong to no exchange.
    void bytesWithoutARequestEndNothing() {
        FakeLine line;
        FakeClock clock;
        Tracker tracker(line, clock);
        Ends ends;
        tracker.addObserver(&ends);
        const QByteArray reply = withCrc(fromHex("01 03 02 00 64"));
        // With nothing in flight this reply is dropped, and it is not kept for the request that
        // follows.
        tracker.replyHandled(bytesOf(reply));
        tracker.requestSent(frameOf(fromHex("01 03 00 00 00 01")), {});
        tracker.replyHandled(bytesOf(reply));
        // The call before this one ended the exchange, so the second copy of the reply again meets
        // no request.
        tracker.replyHandled(bytesOf(reply));
        clock.advanceTo(1000ms);
        QCOMPARE(ends.ends.size(), std::size_t{1});
    }
};

QTEST_GUILESS_MAIN(TestTracker)
#include "tst_tracker.moc"
