// Startup, the request sequence and the receive handler, with the program on a pseudo-terminal.
#include "core/messages.h"
#include "tool_on_pty.h"
#include "ui/selection_list.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>

#include <limits>

using kt::Lamp;
using kt::ReplyDecoder;

// Drives the whole program from both ends: clicks and typed text go in through the window, and
// bytes go in and out through the instrument's side of a pseudo-terminal. Each test builds its own
// ToolOnPty, so counts, reply mode and port state start afresh. Received bytes reach the
// controller only while the event loop runs, so results are awaited with QTRY macros. Boxes that
// must stay unchanged are compared after such a wait, when the handler has already run.
class TestController : public QObject {
    Q_OBJECT

private slots:
    void startupOpensCom1WithTheDefaults() {
        ToolOnPty tool;
        QVERIFY(tool.comm().portOpen());
        QCOMPARE(tool.comm().deviceName(), tool.instrument->slavePath());
        QCOMPARE(tool.comm().settings(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(tool.comm().baudRate(), 9600);
        QCOMPARE(tool.comm().rThreshold(), 1);
        QCOMPARE(tool.comm().inputLen(), 0);
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("1"));
        QCOMPARE(tool.text("txtDataLength"), QStringLiteral("10"));
        QCOMPARE(tool.window().text(kt::Field::Counter), QStringLiteral("1"));
        QCOMPARE(tool.window().text(kt::Field::ErrCounter), QStringLiteral("1"));
        QCOMPARE(tool.window().baudEntries(),
                 QStringList({"2400", "4800", "9600", "19200", "38400"}));
        QCOMPARE(tool.window().baudList()->currentText(), QStringLiteral("9600"));
        QCOMPARE(tool.window().portList()->currentText(), QStringLiteral("COM1"));
        QCOMPARE(tool.frm().CommNum, 1);
        QCOMPARE(tool.frm().CommRate, 9600);
        QCOMPARE(tool.frm().RecvCount, 1);
        QVERIFY(tool.frm().PollEnabled);
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
        QVERIFY(!tool.frm().timer2().isActive());
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    // With no device behind COM1 the port stays closed, yet the threshold, the polling flag, the
    // list entry and even the Connected lamp are the same as after a successful start, and no
    // message appears.
    void startupWithoutCom1StaysClosedAndSilent() {
        ToolOnPty tool(false);
        QVERIFY(!tool.comm().portOpen());
        QCOMPARE(tool.comm().rThreshold(), 1);
        QVERIFY(tool.frm().PollEnabled);
        QCOMPARE(tool.window().portList()->currentText(), QStringLiteral("COM1"));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void bytesBeforeAnyRequestAreShownNotDecoded() {
        ToolOnPty tool;
        // Startup already leaves Connected in front, so another lamp is raised first; otherwise
        // the last check would pass without the handler doing anything.
        tool.window().bringToFront(Lamp::Yellow);
        tool.instrument->write(QByteArray::fromHex("000F10FF"));
        QTRY_COMPARE(tool.window().text(kt::Field::State), QStringLiteral(" 00 0F 10 FF"));
        // Each byte becomes a space and two upper-case hex digits, so 4 bytes give 4 * 3 = 12
        // characters.
        QCOMPARE(tool.window().text(kt::Field::State).size(), 12);
        // With a threshold of 1 the four bytes may arrive in one event or several. The count
        // starts at 1, so only a lower bound of 2 is certain, and the box is compared with the
        // count itself.
        QVERIFY(tool.frm().RecvCount >= 2);
        QCOMPARE(tool.window().text(kt::Field::ErrCounter), QString::number(tool.frm().RecvCount));
        QCOMPARE(tool.text("txtValue(0)"), QStringLiteral("0"));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
    }

    void aLineEventThatIsNotDataOnlyCounts() {
        ToolOnPty tool;
        tool.window().setText(kt::Field::State, QStringLiteral("kept"));
        tool.window().bringToFront(Lamp::Yellow);
        // Hanging up raises a line event that carries no data. The count goes from 1 to 2, while
        // the text and lamp set above must survive, and the port ends up closed.
        tool.instrument->hangUp();
        QTRY_COMPARE(tool.frm().RecvCount, 2);
        QCOMPARE(tool.window().text(kt::Field::ErrCounter), QStringLiteral("2"));
        QCOMPARE(tool.window().text(kt::Field::State), QStringLiteral("kept"));
        QCOMPARE(tool.window().frontLamp(), Lamp::Yellow);
        QVERIFY(!tool.comm().portOpen());
    }

    // A framing error and a change of CTS that the driver counted while a reply came: each adds
    // one to the receive count and nothing else; the reply is decoded as ever.
    void lineErrorsAndModemChangesOnlyCount() {
        ToolOnPty tool;
        std::optional<kt::line::EventCounts> counts = kt::line::EventCounts{};
        // The reader captures the counts by reference, so the test can raise them later as the
        // driver would.
        tool.comm().setCountsReader([&counts](qintptr) { return counts; });
        tool.click("Command1");
        tool.click("cmdCom"); // reopened, so the counts are read from now on
        tool.type("txtDataLength", QStringLiteral("1"));
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame().size(), 8);
        // The counts change before the reply is written, so they are already different when it is
        // handled.
        counts->framing = 1;
        // A jump of 4 still adds only one to the receive count: 1 at the start, 1 for framing, 1
        // for CTS and 1 for the reply make the 4 awaited below.
        counts->cts = 4;
        // One register holding 0x0064, which is 100, is shown as 1.00.
        tool.instrument->write(QByteArray::fromHex("0103020064B9AF"));
        QTRY_COMPARE(tool.frm().RecvCount, 4);
        QCOMPARE(tool.window().text(kt::Field::ErrCounter), QStringLiteral("4"));
        QCOMPARE(tool.window().valueText(0), QStringLiteral("1.00"));
        QCOMPARE(tool.window().text(kt::Field::State), QStringLiteral(" 01 03 02 00 64 B9 AF"));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void theReceiveCountStopsAtItsLargestValue() {
        ToolOnPty tool;
        // One below the limit, so the first byte reaches the maximum and the second would overflow
        // a signed 32-bit count if it were added.
        tool.frm().RecvCount = std::numeric_limits<std::int32_t>::max() - 1;
        tool.instrument->write("a");
        QTRY_COMPARE(tool.frm().RecvCount, std::numeric_limits<std::int32_t>::max());
        tool.instrument->write("b");
        // The count can no longer show that the second byte came, so the text is awaited instead.
        // It holds the latest burst alone, 62 and not 61 62.
        QTRY_COMPARE(tool.window().text(kt::Field::State), QStringLiteral(" 62"));
        QCOMPARE(tool.frm().RecvCount, std::numeric_limits<std::int32_t>::max());
        QCOMPARE(tool.window().text(kt::Field::ErrCounter), QStringLiteral("2147483647"));
    }

    // The frame is built and displayed, the old reply text is cleared, and the reply mode and
    // threshold are set, all without a byte leaving. The lamp alone tells the operator that the
    // port is closed.
    void aStandardRequestOnAClosedPortShowsItsFrameOnly() {
        ToolOnPty tool;
        tool.click("Command1");
        tool.window().setText(kt::Field::State, QStringLiteral(" 01"));
        tool.click("cmdReadAdd");
        QCOMPARE(tool.window().text(kt::Field::State), QString());
        QCOMPARE(tool.window().text(kt::Field::Command),
                 QStringLiteral("FA 03 00 00 00 01 91 81 "));
        QCOMPARE(tool.frm().CmdText, QStringLiteral("FA 03 00 00 00 01 91 81 "));
        // HiByte is the check byte that goes out first, 91, and LoByte the one after it, 81.
        QCOMPARE(tool.frm().HiByte, 0x91);
        QCOMPARE(tool.frm().LoByte, 0x81);
        QCOMPARE(tool.window().frontLamp(), Lamp::NotConnected);
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::ReplierAddress);
        QCOMPARE(tool.comm().rThreshold(), 6);
        QVERIFY(tool.messages.shown.isEmpty());
        QVERIFY(tool.nothingSent());
    }

    // A burst after the exchange has ended answers no request: it is counted and shown as
    // received, and moves no box.
    void aLaterBurstIsCountedButMovesNoBox() {
        ToolOnPty tool;
        tool.click("cmdReadAdd");
        QCOMPARE(tool.nextFrame(), QByteArray::fromHex("FA0300000001 9181"));
        // The register in this reply holds 1 but the box becomes 5, so the address comes from the
        // frame's first byte.
        tool.instrument->write(QByteArray::fromHex("05030200018844"));
        QTRY_COMPARE(tool.text("txtStationID"), QStringLiteral("5"));
        // Read only after the reply has been decoded, so the test does not depend on how many
        // events the reply took.
        const int count = tool.frm().RecvCount;
        tool.instrument->write(QByteArray::fromHex("0703020001F184"));
        QTRY_COMPARE(tool.frm().RecvCount, count + 1);
        QTRY_COMPARE(tool.window().text(kt::Field::State), QStringLiteral(" 07 03 02 00 01 F1 84"));
        QCOMPARE(tool.text("txtSetID(0)"), QStringLiteral("5"));
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("5"));
    }

    void afterAPortSelectionEveryByteIsHandedToTheReadDecoder() {
        ToolOnPty tool;
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame().size(), 8);
        // Selecting a port leaves the reply mode of the earlier read in place while the threshold
        // is 1, so a single byte is enough to call the read decoder.
        tool.window().portList()->entrySelected(0);
        QVERIFY(tool.comm().portOpen());
        QCOMPARE(tool.comm().rThreshold(), 1);
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::RegisterValues);
        tool.window().setValueText(0, QStringLiteral("kept"));
        tool.instrument->write(QByteArray::fromHex("01"));
        QTRY_COMPARE(tool.window().text(kt::Field::State), QStringLiteral(" 01"));
        // Too few bytes to hold a byte count: no box is written.
        QCOMPARE(tool.text("txtValue(0)"), QStringLiteral("kept"));
    }

    // A message box runs a nested event loop; no handler may run inside another.
    void aMessageBoxHoldsTicksAndDefersReplies() {
        ToolOnPty tool;
        int depth = 0;
        int deepest = 0;
        // Starts at -1, so the later comparison with 0 fails if the box never ran.
        int countDuringBox = -1;
        QByteArray sentDuringBox;
        tool.messages.whileShown = [&] {
            ++depth;
            deepest = std::max(deepest, depth);
            const int before = tool.frm().RecvCount;
            tool.instrument->write(QByteArray::fromHex("0103"));
            QEventLoop box;
            // The box stays open for 400 ms with its own event loop, long enough for the timer and
            // the two bytes to try to start a handler.
            QTimer::singleShot(400, &box, &QEventLoop::quit);
            box.exec();
            countDuringBox = tool.frm().RecvCount - before;
            sentDuringBox = tool.sent();
            tool.program->controller().cmdStopOnceClick(); // dropped: a handler is running
            --depth;
        };
        // A station that is not a number makes the timed read put up the bad station message.
        tool.type("txtStationID", QStringLiteral("x"));
        tool.type("txtTimerSet", QStringLiteral("50"));
        tool.click("cmdOneM");
        QTRY_VERIFY(!tool.messages.shown.isEmpty());
        // The hook is removed so that a later box neither writes more bytes nor uses these locals,
        // which are destroyed before the tool.
        tool.messages.whileShown = {};
        QCOMPARE(deepest, 1);
        QCOMPARE(countDuringBox, 0);
        QCOMPARE(sentDuringBox, QByteArray());
        // The reply that came during the box was handled right after it.
        QTRY_COMPARE(tool.window().text(kt::Field::State), QStringLiteral(" 01 03"));
        // The stop click made inside the box had no effect, so the timer is still running.
        QVERIFY(tool.frm().timer2().isActive());
        QCOMPARE(tool.messages.shown.first().text, kt::messages::kBadStation);
    }
};

QTEST_MAIN(TestController)
#include "tst_controller.moc"
