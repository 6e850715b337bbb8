// One exchange on the line at a time, through the real request and receive path on a
// pseudo-terminal: an operator's command given at each moment of a poll's exchange waits for
// its end; a reply to the address, write and device information requests that does not check
// changes no box; a calibration parameter's box that the operator typed in keeps its text.
#include "frame_hex.h"
#include "tool_on_pty.h"

#include "controller/form_view.h"
#include "core/messages.h"

#include <QLineEdit>

namespace {

// Ten registers from station 1, register k holding k * 100, register 4 `fourth`.
QByteArray tenRegisters(int fourth) {
    QByteArray body = fromHex("01 03 14");
    for (int k = 0; k < 10; ++k) {
        const int value = k == 4 ? fourth : k * 100;
        body.append(static_cast<char>(value >> 8)).append(static_cast<char>(value & 0xFF));
    }
    return withCrc(body);
}

const QByteArray kPollFrame = fromHex("01 03 00 00 00 0A C5 CD");
const QByteArray kDeviceInfoFrame = fromHex("01 26 00 00 00 05 C8 0E");

// Polling on, with an interval that never comes in a test: the ticks are the test's own.
void pollForTheTest(ToolOnPty& tool) {
    tool.type("txtTimerSet", QStringLiteral("60000"));
    tool.click("cmdOneM");
}

// The operator types `text` into a box, key by key, as over the keyboard.
void typeKeys(ToolOnPty& tool, const QString& box, const QString& text) {
    QLineEdit* line = tool.control<QLineEdit>(box);
    line->selectAll();
    QTest::keyClicks(line, text);
}

} // namespace

class TestOneExchange : public QObject {
    Q_OBJECT

private slots:
    // A poll is sent, then "读设备信息" is clicked: before its reply, in its middle, after its
    // last byte, or with no reply at all. The command's frame goes out only once the poll's
    // exchange has ended, and once.
    void aCommandWaitsForThePollsExchange_data() {
        QTest::addColumn<int>("replyBytesBeforeClick"); // -1: the reply never comes
        QTest::addColumn<bool>("waits");
        QTest::newRow("before the reply") << 0 << true;
        QTest::newRow("in its middle") << 12 << true;
        QTest::newRow("after its last byte") << 25 << false;
        QTest::newRow("no reply: after the window") << -1 << true;
    }
    void aCommandWaitsForThePollsExchange() {
        QFETCH(int, replyBytesBeforeClick);
        QFETCH(bool, waits);
        ToolOnPty tool;
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        const QByteArray reply = tenRegisters(150);
        if (replyBytesBeforeClick > 0) {
            tool.instrument->write(reply.left(replyBytesBeforeClick));
        }
        if (replyBytesBeforeClick == reply.size()) {
            QTRY_COMPARE(tool.text("txtValue(4)"), QStringLiteral("1.50"));
        }
        tool.click("Command2");
        if (waits) {
            QVERIFY(tool.nothingSent());
            if (replyBytesBeforeClick >= 0) {
                tool.instrument->write(reply.mid(replyBytesBeforeClick));
            }
        }
        QCOMPARE(tool.nextFrame(), kDeviceInfoFrame);
        QVERIFY(tool.nothingSent());
        if (replyBytesBeforeClick >= 0) {
            QCOMPARE(tool.text("txtValue(4)"), QStringLiteral("1.50"));
        }
        QCOMPARE(tool.frm().ReplyMode, kt::ReplyDecoder::DeviceInfo);
        QCOMPARE(tool.comm().rThreshold(), 16);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    // Commands given while one waits run in the order given, each after the last one's end;
    // a tick that comes meanwhile waits behind them, once.
    void waitingCommandsKeepTheirOrder() {
        ToolOnPty tool;
        pollForTheTest(tool);
        // Attempts well ahead of the replies, so that the skip rule holds no read back.
        tool.window().setText(kt::Field::Counter, QStringLiteral("100"));
        tool.click("Command2");
        QCOMPARE(tool.nextFrame(), kDeviceInfoFrame);
        tool.click("cmdReadAdd");
        tool.click("comDoOnce");
        tool.frm().timer2Tick();
        tool.frm().timer2Tick();
        QVERIFY(tool.nothingSent());
        tool.instrument->write(withCrc(QByteArray(fromHex("01 26 0B")) + "KT4400R-007"));
        QCOMPARE(tool.nextFrame(), fromHex("FA 03 00 00 00 01 91 81"));
        QTRY_COMPARE(tool.text("TXTtype"), QStringLiteral("KT4400R-007"));
        tool.instrument->write(withCrc(fromHex("01 03 02 00 01")));
        QCOMPARE(tool.nextFrame(), kPollFrame); // the single read
        tool.instrument->write(tenRegisters(150));
        QCOMPARE(tool.nextFrame(), kPollFrame); // the tick that waited, once
        tool.instrument->write(tenRegisters(150));
        QVERIFY(tool.nothingSent());
        QCOMPARE(tool.frm().RecvCount, 5);
    }

    // Polls alone never wait: a tick while a poll is in flight sends at once, as ever.
    void aTickDoesNotWaitForAPoll() {
        ToolOnPty tool;
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
    }

    // Each reply that does not check: the receive text and the counters go on, no box moves.
    void aReplyThatDoesNotCheckMovesNoBox_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("box");
        QTest::newRow("address read, broken CRC")
            << "cmdReadAdd" << fromHex("05 03 02 00 01 00 00") << "txtStationID";
        QTest::newRow("write echo from another station")
            << "cmdSet(0)" << withCrc(fromHex("09 06 0A 00 00 00")) << "txtStationID";
        QTest::newRow("a poll's late reply and the write's echo together")
            << "cmdSet(0)" << fromHex("06 03 14 00") + withCrc(fromHex("01 06 0A 00 00 00"))
            << "txtStationID";
        QTest::newRow("write echo with another function")
            << "cmdSet(0)" << withCrc(fromHex("01 10 0A 00 00 00")) << "txtSetID(0)";
        QTest::newRow("address change, broken CRC")
            << "cmdChangeID" << fromHex("01 06 0B 02 00 00") << "txtStationID";
        QTest::newRow("device information, broken CRC")
            << "Command2" << QByteArray(fromHex("01 26 0B")) + "KT4400R-007" + fromHex("00 00")
            << "TXTtype";
    }
    void aReplyThatDoesNotCheckMovesNoBox() {
        QFETCH(QString, button);
        QFETCH(QByteArray, reply);
        QFETCH(QString, box);
        ToolOnPty tool;
        tool.type("txtSetID(1)", QStringLiteral("2"));
        const QString before = tool.text(box);
        tool.click(button);
        QCOMPARE(tool.nextFrame().size(), 8);
        tool.instrument->write(reply);
        QTRY_COMPARE(tool.window().text(kt::Field::State),
                     QString::fromLatin1(" " + reply.toHex(' ').toUpper()));
        QCOMPARE(tool.frm().RecvCount, 2);
        // Past the reply window as well: nothing decides otherwise later.
        QTest::qWait(200);
        QCOMPARE(tool.text(box), before);
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("1"));
        QCOMPARE(tool.window().frontLamp(), kt::Lamp::Connected);
    }

    // What the operator types in a parameter's box stays through polls until "设置" sends it;
    // the next read then fills the box again. Escape brings back the value last read.
    void aTypedParameterStaysUntilSent() {
        ToolOnPty tool;
        pollForTheTest(tool);
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.instrument->write(tenRegisters(150));
        QTRY_COMPARE(tool.text("txtValue(4)"), QStringLiteral("1.50"));

        typeKeys(tool, "txtValue(4)", QStringLiteral("1.23"));
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.instrument->write(tenRegisters(0));
        QTRY_COMPARE(tool.window().text(kt::Field::State),
                     QString::fromLatin1(" " + tenRegisters(0).toHex(' ').toUpper()));
        QTest::qWait(40);
        QCOMPARE(tool.text("txtValue(4)"), QStringLiteral("1.23"));

        tool.click("cmdSet(0)");
        QCOMPARE(tool.nextFrame(), withCrc(fromHex("01 06 0A 00 00 7B")));
        tool.instrument->write(withCrc(fromHex("01 06 0A 00 00 7B")));
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.instrument->write(tenRegisters(123));
        QTRY_COMPARE(tool.text("txtValue(4)"), QStringLiteral("1.23"));
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.instrument->write(tenRegisters(150));
        QTRY_COMPARE(tool.text("txtValue(4)"), QStringLiteral("1.50"));

        // Typed over, then Escape: the last read's value is back, and reads fill it again.
        typeKeys(tool, "txtValue(4)", QStringLiteral("9"));
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.instrument->write(tenRegisters(160));
        QTRY_COMPARE(tool.window().text(kt::Field::State),
                     QString::fromLatin1(" " + tenRegisters(160).toHex(' ').toUpper()));
        QTest::qWait(40);
        QCOMPARE(tool.text("txtValue(4)"), QStringLiteral("9"));
        QTest::keyClick(tool.control<QLineEdit>("txtValue(4)"), Qt::Key_Escape);
        QTRY_COMPARE(tool.text("txtValue(4)"), QStringLiteral("1.60"));
        tool.frm().timer2Tick();
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.instrument->write(tenRegisters(170));
        QTRY_COMPARE(tool.text("txtValue(4)"), QStringLiteral("1.70"));
        QVERIFY(tool.messages.shown.isEmpty());
    }

    // A line that goes away while polling: the next read meets it at once and says so, the
    // polling is silenced for every view beside the window, and the port opens again.
    void aLostLineStopsThePolling() {
        ToolOnPty tool;
        tool.type("txtTimerSet", QStringLiteral("200"));
        tool.click("cmdOneM");
        QVERIFY(tool.frm().polling());
        QCOMPARE(tool.nextFrame(), kPollFrame);
        tool.instrument->hangUp();
        QTRY_VERIFY(!tool.comm().portOpen());
        QTRY_COMPARE(tool.messages.texts(), QStringList{kt::messages::kPortClosed});
        QVERIFY(!tool.frm().polling());
        QCOMPARE(tool.window().frontLamp(), kt::Lamp::NotConnected);
    }
};

QTEST_MAIN(TestOneExchange)
#include "tst_one_exchange.moc"
