// The single read, its register table in the window, and cyclic polling with its counters.
#include "core/messages.h"
#include "frame_checks.h"
#include "tool_on_pty.h"

#include <QTimer>

using kt::Field;
using kt::Lamp;
using kt::ReplyDecoder;
namespace msg = kt::messages;

// Two counts run through these tests. Field::Counter holds the read attempts and Field::ErrCounter
// the replies received, which RecvCount holds as a number. Both start at 1, and a read goes out if
// the replies do not exceed the attempts once the new attempt is added.
class TestSingleRead : public QObject {
    Q_OBJECT

private slots:
    // Row tag: bytes 0 to 5 of the frame sent, also in the column `body`.
    void buildsTheFrameFromTheFields_data() {
        // The threshold is the length of the reply awaited: three bytes of head, two for each
        // register and two of CRC, so 5 + 2 * count. Ten registers give 25, one gives 7 and none
        // gives 5.
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("threshold");
        QTest::newRow("01 03 00 00 00 0A") << "1"
                                           << "3"
                                           << "0"
                                           << "10" << QByteArray::fromHex("01030000000A") << 25;
        // Station and count drop their fraction, so 10.9 is still a permitted count of 10.
        QTest::newRow("01 03 00 00 00 0A, fractions floored")
            << "1.9"
            << "3"
            << "0"
            << "10.9" << QByteArray::fromHex("01030000000A") << 25;
        QTest::newRow("01 03 00 00 00 00") << "1"
                                           << "3"
                                           << "0"
                                           << "0" << QByteArray::fromHex("010300000000") << 5;
        // The function is rounded, not floored, and halves go to the even neighbour: 3.5 becomes
        // 4, but 2.5 in the next row becomes 2.
        QTest::newRow("01 04 00 00 00 01") << "1"
                                           << "3.5"
                                           << "0"
                                           << "1" << QByteArray::fromHex("010400000001") << 7;
        QTest::newRow("01 02 00 00 00 01") << "1"
                                           << "2.5"
                                           << "0"
                                           << "1" << QByteArray::fromHex("010200000001") << 7;
        // A function or station above 255 is sent as 0 without a message; it does not wrap, as
        // station 300 shows, which would otherwise be 2C.
        QTest::newRow("01 00 00 00 00 01") << "1"
                                           << "256"
                                           << "0"
                                           << "1" << QByteArray::fromHex("010000000001") << 7;
        QTest::newRow("00 03 00 04 00 02") << "300"
                                           << "3"
                                           << "4"
                                           << "2" << QByteArray::fromHex("000300040002") << 9;
        // Negative numbers are sent as 0 in station, start and count alike, so -3 registers asks
        // for none and the threshold is 5.
        QTest::newRow("00 03 00 00 00 00") << "-0.5"
                                           << "3"
                                           << "-1"
                                           << "-3" << QByteArray::fromHex("000300000000") << 5;
        // 255.7 is floored before the limit applies, so it still fits as FF. Exponent notation is
        // accepted: 1e0 is 1.
        QTest::newRow("FF 03 00 FF 00 01") << "255"
                                           << "3"
                                           << "255.7"
                                           << "1e0" << QByteArray::fromHex("FF0300FF0001") << 7;
        // Overflow to infinity counts as a number. A count of minus infinity becomes 0 like any
        // negative one, whereas plus infinity is refused as out of range.
        QTest::newRow("00 00 00 00 00 00") << "1e309"
                                           << "-1e309"
                                           << "1e400"
                                           << "-1e309" << QByteArray::fromHex("000000000000") << 5;
    }
    void buildsTheFrameFromTheFields() {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QByteArray, body);
        QFETCH(int, threshold);
        ToolOnPty tool;
        tool.type("txtStationID", station);
        tool.type("txtFunID", function);
        tool.type("txtStartID", start);
        tool.type("txtDataLength", count);
        tool.click("comDoOnce");
        const QByteArray frame = tool.nextFrame();
        QCOMPARE(frame.left(6), body);
        QVERIFY(crcHolds(frame));
        // The form's reply length and the port's receive threshold must agree, since the port
        // decides by its threshold when a reply is handed over.
        QCOMPARE(tool.frm().ReplyLength, threshold);
        QCOMPARE(tool.comm().rThreshold(), threshold);
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::RegisterValues);
        // toHex puts blanks just between the bytes; the shown command also ends with one.
        QCOMPARE(tool.window().text(Field::Command),
                 QString::fromLatin1(frame.toHex(' ').toUpper() + ' '));
        QCOMPARE(tool.window().frontLamp(), Lamp::Yellow);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void validatesTheFieldsInOrder_data() {
        // One message is shown per click, for the first bad field in the order station, function,
        // count, start. The count comes before the start although its box is filled in after it
        // here.
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("all bad") << "a"
                                 << "b"
                                 << "c"
                                 << "d" << msg::kBadStation;
        QTest::newRow("function") << "1"
                                  << ""
                                  << "c"
                                  << "d" << msg::kBadFunction;
        QTest::newRow("count before start") << "1"
                                            << "3"
                                            << "c"
                                            << "1e" << msg::kBadDataLength;
        QTest::newRow("start") << "1"
                               << "3"
                               << "0x10"
                               << "5" << msg::kBadStart;
        // 11 is a valid number beyond the ten registers of the table, so it gets the range message
        // and not the one for text that is no number.
        QTest::newRow("count 11") << "1"
                                  << "3"
                                  << "0"
                                  << "11" << msg::kDataLengthRange;
        QTest::newRow("count 1e309") << "1"
                                     << "3"
                                     << "0"
                                     << "1e309" << msg::kDataLengthRange;
        QTest::newRow("full-width station") << QStringLiteral("１") << "3"
                                            << "0"
                                            << "1" << msg::kBadStation;
        QTest::newRow("comma decimal") << "1"
                                       << "3"
                                       << "1,0"
                                       << "1" << msg::kBadStart;
    }
    void validatesTheFieldsInOrder() {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QString, message);
        ToolOnPty tool;
        // A reply from an earlier read is put on display first, so that the check below can show
        // that a refused click leaves it there.
        tool.window().setText(Field::State, QStringLiteral(" 01"));
        tool.type("txtStationID", station);
        tool.type("txtFunID", function);
        tool.type("txtStartID", start);
        tool.type("txtDataLength", count);
        tool.click("comDoOnce");
        QCOMPARE(tool.messages.texts(), QStringList{message});
        QCOMPARE(tool.messages.shown.first().title, msg::kAppTitle);
        QVERIFY(!tool.messages.shown.first().warning);
        // Still the starting value: fields are checked before the attempt is counted. A closed
        // port is found later, after counting.
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("1"));
        QCOMPARE(tool.window().text(Field::State), QStringLiteral(" 01"));
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
        QVERIFY(tool.nothingSent());
    }

    void decodesTheReplyIntoTheValueBoxes() {
        ToolOnPty tool;
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame(), QByteArray::fromHex("01030000000AC5CD"));
        // Three bytes of head, ten registers and two bytes of CRC make 25 bytes, exactly the
        // threshold. FF9B is 65435 and shows as -1.00, FFFA is 65530 and shows as -5, and D8F0 is
        // 55536, which the unsigned scaling row shows as 5.5536.
        const QByteArray reply = QByteArray::fromHex("010314"
                                                     "09E6"
                                                     "1388"
                                                     "00C8"
                                                     "0BB8"
                                                     "FF9B"
                                                     "007B"
                                                     "FFFA"
                                                     "FC17"
                                                     "D8F0"
                                                     "2580"
                                                     "FCB8");
        // The reply comes in two pieces, 10 and 15 bytes, as a serial line may deliver it. The
        // first piece already holds three whole registers, but none may be shown before all 25
        // bytes are in.
        tool.instrument->write(reply.left(10));
        QTest::qWait(20);
        QCOMPARE(tool.text("txtValue(0)"), QStringLiteral("0")); // not yet: threshold 25
        tool.instrument->write(reply.mid(10));
        QTRY_COMPARE(tool.text("txtValue(9)"), QStringLiteral("9600"));
        const QStringList expected{"25.34", "50.00", "200",    "30.00",  "-1.00",
                                   "1.23",  "-5",    "-10.00", "5.5536", "9600"};
        for (int k = 0; k < 10; ++k) {
            const auto* box = tool.control<QLineEdit>(QStringLiteral("txtValue(%1)").arg(k));
            QCOMPARE(box->text(), expected[k]);
            QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::black));
        }
        // The receive text has its blank before each byte, the command text after each byte.
        QCOMPARE(tool.window().text(Field::State),
                 QString::fromLatin1(" " + reply.toHex(' ').toUpper()));
        QCOMPARE(tool.window().text(Field::Command), QStringLiteral("01 03 00 00 00 0A C5 CD "));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        // One attempt and one reply move both counts from 1 to 2, so the next read is free to go.
        QCOMPARE(tool.window().text(Field::ErrCounter), QStringLiteral("2"));
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("2"));
    }

    void aClosedPortIsReportedAndSilencesPolling() {
        ToolOnPty tool(false);
        tool.click("comDoOnce");
        QCOMPARE(tool.messages.texts(), QStringList{msg::kPortClosed});
        QCOMPARE(tool.window().frontLamp(), Lamp::NotConnected);
        // With this flag off, later ticks no longer report the closed port; the timer itself may
        // go on running.
        QVERIFY(!tool.frm().PollEnabled);
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("2")); // counted already
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
    }

    // The attempt count and the skip rule: a read is held back while the receive count is ahead.
    void holdsReadsBackWhileRepliesRunAhead_data() {
        // The attempt is added first and then compared. With 1 and 2 the attempts become 2, level
        // with the replies, and the read goes out; with 1 and 3 they become 2, still behind, and
        // it is held. A held read counts as an attempt too, so each further try closes the gap by
        // one.
        QTest::addColumn<QString>("attempts");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("attemptsAfter");
        QTest::addColumn<bool>("sends");
        QTest::newRow("level") << "1"
                               << "2"
                               << "2" << true;
        QTest::newRow("ahead by one") << "1"
                                      << "3"
                                      << "2" << false;
        QTest::newRow("after the reset") << "0"
                                         << "65537"
                                         << "1" << false;
        QTest::newRow("caught up") << "65536"
                                   << "65537"
                                   << "65537" << true;
    }
    void holdsReadsBackWhileRepliesRunAhead() {
        QFETCH(QString, attempts);
        QFETCH(QString, received);
        QFETCH(QString, attemptsAfter);
        QFETCH(bool, sends);
        ToolOnPty tool;
        tool.window().setText(Field::Counter, attempts);
        tool.window().setText(Field::ErrCounter, received);
        tool.click("comDoOnce");
        QCOMPARE(tool.window().text(Field::Counter), attemptsAfter);
        if (sends) {
            QCOMPARE(tool.nextFrame().size(), 8);
        } else {
            // Nothing signals a read that was held back, so the line is given 50 ms in which a
            // wrongly sent frame would show up.
            QTest::qWait(50);
            QCOMPARE(tool.sent(), QByteArray());
        }
        QVERIFY(tool.messages.shown.isEmpty());
    }

    // The limits apply to the number as typed, before it is rounded to whole milliseconds. 49.9 is
    // refused although it would round to 50, and 60000.6 is accepted and becomes 60001, while a
    // typed 60001 is refused. Blanks around the number do no harm. 0 milliseconds marks a row
    // where the timer must not start.
    void startingPollingValidatesTheInterval_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("49.9") << "49.9" << msg::kIntervalRange << 0;
        QTest::newRow("50") << "50" << QString() << 50;
        QTest::newRow("1000") << " 1000 " << QString() << 1000;
        QTest::newRow("60000.6") << "60000.6" << QString() << 60001;
        QTest::newRow("60001") << "60001" << msg::kIntervalRange << 0;
        QTest::newRow("abc") << "abc" << msg::kIntervalNotNumeric << 0;
        QTest::newRow("empty") << "" << msg::kIntervalNotNumeric << 0;
        QTest::newRow("1e309") << "1e309" << msg::kIntervalRange << 0;
        QTest::newRow("-0") << "-0" << msg::kIntervalRange << 0;
    }
    void startingPollingValidatesTheInterval() {
        QFETCH(QString, interval);
        QFETCH(QString, message);
        QFETCH(int, milliseconds);
        ToolOnPty tool;
        // Values other than 1 make the reset visible. The number and its text are separate and
        // both need setting.
        tool.window().setText(Field::Counter, QStringLiteral("7"));
        tool.window().setText(Field::ErrCounter, QStringLiteral("9"));
        tool.frm().RecvCount = 9;
        tool.type("txtTimerSet", interval);
        tool.click("cmdOneM");
        // The counters are reset whether or not the interval is accepted.
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("1"));
        QCOMPARE(tool.window().text(Field::ErrCounter), QStringLiteral("1"));
        QCOMPARE(tool.frm().RecvCount, 1);
        QCOMPARE(tool.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(tool.frm().timer2().isActive(), milliseconds != 0);
        if (milliseconds != 0) {
            QCOMPARE(tool.frm().timer2().interval(), milliseconds);
            // Qt's default coarse timer may be off by about 5 percent; the precise type aims at
            // the millisecond.
            QCOMPARE(tool.frm().timer2().timerType(), Qt::PreciseTimer);
            QCOMPARE(tool.sent(), QByteArray()); // the first read comes with the first tick
        }
    }

    // The interval is checked before the running timer is touched, so a refused 10 leaves the poll
    // at 2000 ms. Stopping ends the timer but keeps its interval.
    void aRefusedIntervalKeepsTheRunningPoll() {
        ToolOnPty tool;
        tool.type("txtTimerSet", QStringLiteral("2000"));
        tool.click("cmdOneM");
        tool.type("txtTimerSet", QStringLiteral("10"));
        tool.click("cmdOneM");
        QVERIFY(tool.frm().timer2().isActive());
        QCOMPARE(tool.frm().timer2().interval(), 2000);
        tool.click("cmdStopOnce");
        QVERIFY(!tool.frm().timer2().isActive());
        QCOMPARE(tool.frm().timer2().interval(), 2000);
    }

    void stopBeforeAnyStartChangesNothing() {
        ToolOnPty tool;
        tool.click("cmdStopOnce");
        QVERIFY(!tool.frm().timer2().isActive());
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("1"));
        // Stopping acts on the timer alone; clearing this flag as well would silence a later poll.
        QVERIFY(tool.frm().PollEnabled);
    }

    void theTickCountsRepairsAndReads() {
        ToolOnPty tool;
        tool.type("txtTimerSet", QStringLiteral("50"));
        tool.click("cmdOneM");
        QCOMPARE(tool.nextFrame().size(), 8);
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("2"));
        // 25 zero bytes reach the threshold and count as a reply, although they are no valid
        // register reply. The count follows what arrives, not what can be decoded.
        tool.instrument->write(QByteArray(25, '\0'));
        QTRY_COMPARE(tool.window().text(Field::ErrCounter), QStringLiteral("2"));
        tool.click("cmdStopOnce");

        tool.type("txtDataLength", QString());
        // Another 50 ms tick may have sent a frame before the stop. It has to be out of the way,
        // or nextFrame below could return it in place of the one under test.
        tool.sent();
        tool.waitForSilence();
        // The timer is stopped, so calling the tick directly gives exactly one read at a known
        // moment.
        tool.frm().timer2Tick();
        // A click would refuse an empty count with a message. The tick writes 1 into the box and
        // reads one register, with the threshold at 5 + 2 = 7.
        QCOMPARE(tool.text("txtDataLength"), QStringLiteral("1"));
        QCOMPARE(tool.nextFrame().left(6), QByteArray::fromHex("010300000001"));
        QCOMPARE(tool.frm().ReplyLength, 7);
    }

    // After 65535 attempts the tick restarts both counts together, so polling goes on.
    void theCountsRestartTogetherAndPollingGoesOn() {
        // The tick finds 65536 attempts, sets both counts to 0 and then adds its own attempt, so
        // the window shows 1. The reply brings the receive count to 1 as well, and the second
        // round takes both to 2. Restarting the attempts alone would leave 65536 replies ahead and
        // hold back the reads that follow.
        ToolOnPty tool;
        tool.window().setText(Field::Counter, QStringLiteral("65536"));
        tool.window().setText(Field::ErrCounter, QStringLiteral("65536"));
        tool.frm().RecvCount = 65536;
        for (const char* value : {"1", "2"}) {
            tool.waitForSilence();
            tool.frm().timer2Tick();
            QCOMPARE(tool.window().text(Field::Counter), QString::fromLatin1(value));
            QCOMPARE(tool.nextFrame().left(6), QByteArray::fromHex("01030000000A"));
            tool.instrument->write(QByteArray::fromHex("01031400010002000300040005000600070008"
                                                       "0009000A8F16"));
            QTRY_COMPARE(tool.window().text(Field::ErrCounter), QString::fromLatin1(value));
            QCOMPARE(tool.window().valueText(0), QStringLiteral("0.01"));
            // Both rounds send the same reply, so the box is emptied to make sure that the next
            // 0.01 comes from the second one.
            tool.window().setValueText(0, QString());
        }
        QCOMPARE(tool.frm().RecvCount, 2);
    }

    // A flood right after the restart still holds the next read back.
    void aFloodAfterTheRestartStillHoldsTheReadBack() {
        ToolOnPty tool;
        tool.window().setText(Field::Counter, QStringLiteral("65536"));
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame().size(), 8);
        // The restart put the receive count at 0, so three bursts of a full threshold make it 3.
        // Waiting for each to be counted keeps them from running together. The next tick raises
        // the attempts to 2, still behind 3, and sends nothing.
        for (int burst = 0; burst < 3; ++burst) {
            tool.instrument->write(QByteArray(25, '\0'));
            QTRY_COMPARE(tool.frm().RecvCount, burst + 1);
        }
        tool.waitForSilence();
        tool.frm().timer2Tick();
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("2"));
        QVERIFY(tool.nothingSent());
    }

    void clickingNeverResetsTheAttemptCount() {
        ToolOnPty tool;
        // The restart belongs to the tick: from the same 65536 a click goes on to 65537.
        tool.window().setText(Field::Counter, QStringLiteral("65536"));
        tool.click("comDoOnce");
        QCOMPARE(tool.window().text(Field::Counter), QStringLiteral("65537"));
    }

    void aTickOnAClosedPortShowsOneMessageThenFallsSilent() {
        ToolOnPty tool(false);
        tool.type("txtTimerSet", QStringLiteral("50"));
        tool.click("cmdOneM");
        QTRY_COMPARE(tool.messages.shown.size(), 1);
        // 300 ms leaves room for about six more ticks, each of which would add a message if
        // polling had not been silenced after the first.
        QTest::qWait(300);
        QCOMPARE(tool.messages.texts(), QStringList{msg::kPortClosed});
        QVERIFY(tool.frm().timer2().isActive());
        QVERIFY(!tool.frm().PollEnabled);
    }

    void pollingAt50msSendsAboutTwentyRequestsASecond() {
        // No reply is written here. Attempts then rise while the receive count stands still, so no
        // read is held back and the rate depends on the timer alone.
        ToolOnPty tool;
        tool.type("txtTimerSet", QStringLiteral("50"));
        tool.click("cmdOneM");
        QByteArray sent;
        QTest::qWait(1000);
        sent = tool.sent();
        tool.click("cmdStopOnce");
        const int frames = int(sent.size() / 8);
        // 1000 ms at 50 ms gives 20 frames of 8 bytes. The lower bound leaves room for late ticks
        // on a busy machine, the upper one for a single extra tick at the edge.
        QVERIFY2(frames >= 15 && frames <= 21, qPrintable(QString::number(frames)));
        QCOMPARE(sent.left(8), QByteArray::fromHex("01030000000AC5CD"));
    }
};

QTEST_MAIN(TestSingleRead)
#include "tst_single_read.moc"
