// Choosing the port and the baud rate, opening and closing, with the program on pseudo-terminals.
#include "core/messages.h"
#include "tool_on_pty.h"
#include "ui/selection_list.h"

#include <QLineEdit>

using kt::Field;
using kt::Lamp;
namespace msg = kt::messages;

// The tests drive the tool's window as an operator would, then compare the front lamp, the
// messages and the serial control's state. Each test builds a tool of its own, so port, rate and
// lamp start afresh; what outlives a test is the environment, where the KT4400R_COM variables
// decide which device a port number opens.
class TestPortSelection : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test, failed ones and data rows included. The environment
    // belongs to the whole process, so an override left behind would redirect the same port number
    // in a later test.
    void cleanup() {
        qunsetenv("KT4400R_COM2");
        qunsetenv("KT4400R_COM25");
    }

    void selectingAPortTakesItsNumberFromThePosition() {
        ToolOnPty tool;
        qputenv("KT4400R_COM25", "/dev/kt4400r-no-such-port");
        // Polling is turned off beforehand, so finding it on at the end proves that selecting the
        // port switched it on.
        tool.frm().PollEnabled = false;
        tool.window().bringToFront(Lamp::Yellow);
        // Positions count from zero, so 24 stands for COM25, the number checked below.
        tool.window().selectPortEntry(24);
        tool.window().portList()->entrySelected(24);
        QCOMPARE(tool.frm().CommNum, 25);
        QCOMPARE(tool.comm().commPort(), 25);
        QVERIFY(!tool.comm().portOpen());
        // A port that will not open: no message, the lamp as it was, polling re-armed.
        QVERIFY(tool.messages.shown.isEmpty());
        QCOMPARE(tool.window().frontLamp(), Lamp::Yellow);
        QVERIFY(tool.frm().PollEnabled);
        QCOMPARE(tool.comm().rThreshold(), 1);
    }

    void selectingAnotherPortClosesTheOldOneFirst() {
        ToolOnPty tool;
        PtyPair second;
        // The override has to be in place before the key press, because choosing COM2 opens its
        // device at once.
        qputenv("KT4400R_COM2", second.slavePath().toLocal8Bit());
        auto* list = tool.window().portList();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down); // the operator's keyboard choice
        QCOMPARE(list->currentText(), QStringLiteral("COM2"));
        QCOMPARE(tool.frm().CommNum, 2);
        QVERIFY(tool.comm().portOpen());
        QCOMPARE(tool.comm().deviceName(), second.slavePath());
        // This second control maps any number to the first terminal. Its open can succeed only
        // after the tool has released that device; openOnAPortHeldByAnotherProgramFails shows the
        // refusal while somebody still holds it.
        kt::CommControl other([&](int) { return tool.instrument->slavePath(); });
        QVERIFY(other.setPortOpen(true)); // COM1 was let go
    }

    // Both rows type a value the list does offer but which differs from the starting COM1 and
    // 9600, so an accidental selection would show in the checks.
    void typingInAListSelectsNothing_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::newRow("port") << "Combo1"
                              << "COM3";
        QTest::newRow("baud") << "Combo2"
                              << "38400";
    }
    void typingInAListSelectsNothing() {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        ToolOnPty tool;
        auto* combo = tool.control<kt::SelectionList>(list);
        combo->setFocus();
        // Selecting the old text makes the typed keys replace it; otherwise they would be added to
        // it and the comparison with `typed` would fail.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), typed);
        // Return and Tab are the two ordinary ways to finish an edit, and neither may turn the
        // text into a choice.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Tab); // leaving the field
        QCOMPARE(combo->lineEdit()->text(), typed);
        QCOMPARE(tool.frm().CommNum, 1);
        QCOMPARE(tool.frm().CommRate, 9600);
        QCOMPARE(tool.comm().settings(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(tool.comm().deviceName(), tool.instrument->slavePath());
        QVERIFY(tool.comm().portOpen());
    }

    void aBaudRateOnAClosedPortIsOnlyStored() {
        ToolOnPty tool;
        tool.click("Command1");
        QVERIFY(!tool.comm().portOpen());
        // Entry 4 is 38400 baud; the other tests use entry 3 for 19200 and entry 0 for 2400.
        tool.window().selectBaudEntry(4);
        tool.window().baudList()->entrySelected(4);
        QCOMPARE(tool.frm().CommRate, 38400);
        QCOMPARE(tool.comm().settings(), QStringLiteral("38400,N,8,1"));
        QVERIFY(!tool.comm().portOpen());
        // The stored rate reaches the line here, when the port is opened again.
        tool.click("cmdCom");
        QVERIFY(tool.comm().portOpen());
        QCOMPARE(tool.comm().baudRate(), 38400);
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
    }

    void aBaudRateOnAnOpenPortReopensItAtTheNewSpeed() {
        ToolOnPty tool;
        // Yellow is neither the connected nor the not-connected lamp, so it would be lost if a
        // successful reopening touched the lamps.
        tool.window().bringToFront(Lamp::Yellow);
        tool.window().selectBaudEntry(3);
        tool.window().baudList()->entrySelected(3);
        QVERIFY(tool.comm().portOpen());
        QCOMPARE(tool.comm().baudRate(), 19200);
        QCOMPARE(tool.window().frontLamp(), Lamp::Yellow);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void aBaudRateWhosePortCannotReopenSaysSo() {
        ToolOnPty tool;
        // The port is already open, so the new path matters only when the rate change closes it
        // and opens it again. The rate is kept although that opening fails: the settings read 2400
        // afterwards.
        qputenv("KT4400R_COM1", "/dev/kt4400r-no-such-port");
        tool.window().selectBaudEntry(0);
        tool.window().baudList()->entrySelected(0);
        QVERIFY(!tool.comm().portOpen());
        QCOMPARE(tool.comm().settings(), QStringLiteral("2400,N,8,1"));
        QCOMPARE(tool.messages.texts(), QStringList{msg::kOpenFailure});
        QVERIFY(tool.messages.shown.first().warning);
        QCOMPARE(tool.window().frontLamp(), Lamp::NotConnected);
    }

    void openOnAnOpenPortReopensIt() {
        ToolOnPty tool;
        // The lamp is set wrong on purpose while the port is open, so Connected afterwards must
        // come from the click.
        tool.window().bringToFront(Lamp::NotConnected);
        tool.instrument->write("stale");
        // The wait runs the event loop, giving the bytes time to arrive before the port is
        // reopened.
        QTest::qWait(20);
        tool.click("cmdCom");
        QVERIFY(tool.comm().portOpen());
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void openOnAPortHeldByAnotherProgramFails() {
        ToolOnPty tool;
        // The tool must let go of the terminal first, or `holder` could not open it.
        tool.click("Command1");
        kt::CommControl holder([&](int) { return tool.instrument->slavePath(); });
        QVERIFY(holder.setPortOpen(true));
        tool.click("cmdCom");
        QVERIFY(!tool.comm().portOpen());
        QCOMPARE(tool.window().frontLamp(), Lamp::NotConnected);
        // The count is checked before first(), which must not be called on an empty list.
        QCOMPARE(tool.messages.shown.size(), 1);
        QCOMPARE(tool.messages.shown.first().text, msg::kOpenFailure);
        QCOMPARE(tool.messages.shown.first().title, msg::kOpenFailureTitle);
        QVERIFY(tool.messages.shown.first().warning);
    }

    void closeOnAClosedPortOnlyShowsTheRedLamp() {
        ToolOnPty tool(false);
        tool.click("Command1");
        QCOMPARE(tool.window().frontLamp(), Lamp::NotConnected);
        QVERIFY(!tool.comm().portOpen());
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void closingDoesNotStopPolling() {
        ToolOnPty tool;
        tool.click("cmdOneM");
        tool.click("Command1");
        // The port is closed by now, yet both the timer and the flag must still be on.
        QVERIFY(tool.frm().timer2().isActive());
        QVERIFY(tool.frm().PollEnabled);
    }

    void eachPortEntryNamesItsDevice() {
        ToolOnPty tool;
        auto* list = tool.window().portList();
        list->showPopup();
        QCOMPARE(list->itemData(0, Qt::ToolTipRole).toString(), tool.instrument->slavePath());
        list->hidePopup();
    }
};

QTEST_MAIN(TestPortSelection)
#include "tst_port_selection.moc"
