// The tab "查找设备" in the whole program against the virtual instrument: the search, the main
// window held back while it runs, "使用", the CSV, and the conditions under which it stops.

#include "core/messages.h"
#include "find/finder.h"
#include "pty_pair.h"
#include "recording_sink.h"
#include "shown_window.h"
#include "sim_process.h"
#include "ui/find_view.h"
#include "ui/program.h"
#include "ui/selection_list.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kt::Field;

namespace {

// The program with COM1 on `device`, its messages recorded.
struct ProgramOn {
    explicit ProgramOn(const QString& device) {
        // The variable is set before the program is built and started, so that its COM1 leads to
        // this device.
        qputenv("KT4400R_COM1", device.toLocal8Bit());
        program = std::make_unique<kt::Program>(&messages);
        program->start();
    }
    // Keeps the device from leaking into the next test. The body runs before the members are
    // destroyed, so the program is still alive at this point.
    ~ProgramOn() { qunsetenv("KT4400R_COM1"); }

    kt::find::FindView& tab() { return program->findView(); }
    kt::MainWindow& window() { return shownWindow(*program); }
    void click(const char* button) {
        QTest::mouseClick(window().button(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // A search has no flag of its own here: it counts as running while the start button is
    // disabled.
    bool running() {
        return !tab().findChild<QPushButton*>(QStringLiteral("findStart"))->isEnabled();
    }
    bool waitForEnd(int ms = 20000) {
        return QTest::qWaitFor([this] { return !running(); }, ms);
    }
    // Range and mode are put into the tab's own widgets first, because startSearch takes no
    // arguments.
    void startFullScan(const QString& range) {
        tab().findChild<QLineEdit*>(QStringLiteral("findStations"))->setText(range);
        tab().findChild<QRadioButton*>(QStringLiteral("findFull"))->setChecked(true);
        tab().startSearch();
    }

    // Declared before the program, which holds a pointer to it, and so destroyed after it.
    RecordingSink messages;
    std::unique_ptr<kt::Program> program;
};

} // namespace

class TstFindView : public QObject {
    Q_OBJECT

private slots:
    void refusesUnlessPortOpenAndIdle();
    void quickFindThenUseRow();
    void quickFindOfSeveralSuggestsFullScan();
    void savesTableAsCsv();
    void unpluggedAdapterStopsScan();
    void closingPortStopsScan();
    void closingSecondWindowStopsScan();
    void closingProgramDuringScan();
};

void TstFindView::refusesUnlessPortOpenAndIdle() {
    {
        // The inner block ends this program before the next one starts. Both use the same
        // environment variable, and a later destructor here would unset the value the second had
        // just set.
        ProgramOn tool(QStringLiteral("/dev/kt4400r-no-such-port"));
        tool.tab().startSearch();
        QVERIFY(!tool.running());
        QVERIFY2(tool.tab().statusText().contains(QStringLiteral("串口未打开")),
                 qPrintable(tool.tab().statusText()));
    }
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    ProgramOn tool(sim.linkPath());
    tool.click("cmdOneM");
    // The periodic read has to be running before the search is tried, or the refusal below would
    // have no cause.
    QVERIFY(tool.program->controller().timer2().isActive());
    tool.tab().startSearch();
    QVERIFY(!tool.running());
    QVERIFY2(tool.tab().statusText().contains(QStringLiteral("定时读取")),
             qPrintable(tool.tab().statusText()));
    tool.click("cmdStopOnce");
}

void TstFindView::quickFindThenUseRow() {
    SimProcess sim;
    QVERIFY2(sim.start({"--baud", "19200", "--address", "42"}), qPrintable(sim.failure()));
    ProgramOn tool(sim.linkPath());

    tool.tab().startSearch();
    QVERIFY(tool.running());
    // While it runs the main window's commands are told that the line is lent to it.
    tool.click("comDoOnce");
    // The click gives this one message while the search goes on.
    QCOMPARE(tool.messages.texts(), QStringList{kt::messages::kLineLentToFinder});
    QVERIFY(tool.waitForEnd());

    QCOMPARE(tool.tab().finds().size(), std::size_t{1});
    QCOMPARE(tool.tab().finds().front().station, 42);
    QCOMPARE(tool.tab().finds().front().baud, 19200);
    QCOMPARE(tool.tab().finds().front().deviceInfo, QStringLiteral("KT4400R-V21"));
    QVERIFY2(tool.tab().statusText().contains(QStringLiteral("找到 1 台")),
             qPrintable(tool.tab().statusText()));
    // The instrument was found at 19200, but the search puts the main window's own rate back when
    // it ends; the new rate comes with the button below.
    QCOMPARE(tool.program->comm().baudRate(), 9600);
    QVERIFY(!tool.program->controller().lease().held());

    // The name ends in the row's index, and the single find is row 0.
    QTest::mouseClick(tool.tab().findChild<QPushButton*>(QStringLiteral("findUse0")),
                      Qt::LeftButton);
    // The choice has to arrive in each place that holds the rate: the list, the controller and the
    // open port. If one lagged behind, the read below could go out at the wrong rate.
    QCOMPARE(tool.window().baudList()->currentText(), QStringLiteral("19200"));
    QCOMPARE(tool.program->controller().CommRate, 19200);
    QCOMPARE(tool.program->comm().baudRate(), 19200);
    QCOMPARE(tool.window().text(Field::StationID), QStringLiteral("42"));
    // The main window now reads the instrument.
    tool.click("Command2");
    // The reply comes through the event loop, so the field is polled for up to 2 s.
    QTRY_COMPARE_WITH_TIMEOUT(tool.window().text(Field::Type), QStringLiteral("KT4400R-V21"), 2000);
}

// Two instruments answer the address read at once: the tab says so and points to the full
// scan, and counts no instrument found.
void TstFindView::quickFindOfSeveralSuggestsFullScan() {
    SimProcess sim;
    QVERIFY2(sim.start({"--stations", "1,7"}), qPrintable(sim.failure()));
    ProgramOn tool(sim.linkPath());

    tool.tab().startSearch();
    QVERIFY(tool.waitForEnd());
    // The clash of answers is itself an entry in the list, although the status counts 0
    // instruments; code that uses the list's size as the number found would be wrong here.
    QCOMPARE(tool.tab().finds().size(), std::size_t{1});
    const QString status = tool.tab().statusText();
    for (const QString& said : {QStringLiteral("找到 0 台"), QStringLiteral("多台仪表同时应答"),
                                QStringLiteral("全面扫描")}) {
        QVERIFY2(status.contains(said), qPrintable(status));
    }
    QCOMPARE(kt::find::answerText(tool.tab().finds().front()), QStringLiteral("多台仪表同时应答"));
}

void TstFindView::savesTableAsCsv() {
    SimProcess sim;
    QVERIFY2(sim.start({"--stations", "3,12"}), qPrintable(sim.failure()));
    ProgramOn tool(sim.linkPath());
    // The range reaches past both stations, 3 and 12, and the silent ones leave no row in the
    // table.
    tool.startFullScan(QStringLiteral("1-15"));
    QVERIFY(tool.waitForEnd());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("finds.csv"));
    QVERIFY(tool.tab().saveCsv(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A byte order mark first, so that a spreadsheet reads the text as UTF-8.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The mark takes three bytes, which are skipped before the text is compared. Lines end in CR
    // LF, the last one included.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)), QStringLiteral("地址,波特率,设备信息,应答\r\n"
                                                             "3,9600,KT4400R-003,正常应答\r\n"
                                                             "12,9600,KT4400R-012,正常应答\r\n"));
    // The folder does not exist, so the file cannot be created: the call returns false and the
    // status line gives the reason.
    QVERIFY(!tool.tab().saveCsv(dir.filePath(QStringLiteral("no-such-folder/finds.csv"))));
    QVERIFY2(tool.tab().statusText().contains(QStringLiteral("无法保存")),
             qPrintable(tool.tab().statusText()));
}

void TstFindView::unpluggedAdapterStopsScan() {
    PtyPair line;
    ProgramOn tool(line.slavePath());
    tool.startFullScan(QStringLiteral("1-247"));
    QVERIFY(tool.running());
    // Long enough for the scan to be under way and far too short for its end: even at the 54 ms of
    // the short window for 38400, 247 silent stations take over 13 s.
    QTest::qWait(200);
    line.hangUp();
    // The limit is well below the length of a full scan, so an end within it comes from the
    // hang-up and not from the last station.
    QVERIFY(tool.waitForEnd(3000));
    QVERIFY2(tool.tab().statusText().contains(QStringLiteral("断开")),
             qPrintable(tool.tab().statusText()));
    QVERIFY(!tool.program->comm().portOpen());
    QVERIFY(!tool.program->controller().lease().held());
    // As for any line fault: the carrier-lost event was counted, and a read meets a closed port.
    QCOMPARE(tool.window().text(Field::ErrCounter), QStringLiteral("2"));
    tool.click("comDoOnce");
    QCOMPARE(tool.messages.texts(), QStringList{kt::messages::kPortClosed});
    // The main window's settings are back although the port is closed, ready for when it is opened
    // again.
    QCOMPARE(tool.program->comm().settings(), QStringLiteral("9600,N,8,1"));
}

void TstFindView::closingPortStopsScan() {
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    ProgramOn tool(sim.linkPath());
    tool.startFullScan(QStringLiteral("1-247"));
    QTest::qWait(200);
    tool.click("Command1");
    // Checked with no wait in between: the search has to be over by the time the click returns.
    QVERIFY(!tool.running());
    QVERIFY(!tool.program->comm().portOpen());
    QVERIFY2(tool.tab().statusText().contains(QStringLiteral("串口已关闭")),
             qPrintable(tool.tab().statusText()));
    // The operator closed the port on purpose, so the status line tells of it and no message box
    // is raised.
    QVERIFY(tool.messages.shown.isEmpty());
    // Opened again, at the main window's rate, and the window reads as ever.
    tool.click("cmdCom");
    QVERIFY(tool.program->comm().portOpen());
    QCOMPARE(tool.program->comm().baudRate(), 9600);
    tool.click("Command2");
    QTRY_COMPARE_WITH_TIMEOUT(tool.window().text(Field::Type), QStringLiteral("KT4400R-V21"), 2000);
}

void TstFindView::closingSecondWindowStopsScan() {
    SimProcess sim;
    QVERIFY2(sim.start({"--baud", "2400"}), qPrintable(sim.failure()));
    ProgramOn tool(sim.linkPath());
    // The tab is looked up by its page index, so the test does not depend on the order of the
    // pages.
    tool.program->analysis().bringUp(tool.program->analysis().indexOf(&tool.tab()));
    tool.startFullScan(QStringLiteral("1-247"));
    QTest::qWait(300);
    QVERIFY(tool.running());
    tool.program->analysis().close();
    // Closing the window ends the search inside close(), before any further turn of the event
    // loop.
    QVERIFY(!tool.running());
    // Unlike the two cases before, the port stays open here; what has to come back is the rate and
    // the lease.
    QVERIFY(tool.program->comm().portOpen());
    QCOMPARE(tool.program->comm().baudRate(), 9600);
    QVERIFY(!tool.program->controller().lease().held());
}

// Closing the main window ends the program: the search ends with it, nothing left behind.
void TstFindView::closingProgramDuringScan() {
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    // Held by pointer so that the whole program can be destroyed in the middle of the test, while
    // the instrument lives on.
    auto tool = std::make_unique<ProgramOn>(sim.linkPath());
    tool->startFullScan(QStringLiteral("1-247"));
    QTest::qWait(200);
    QVERIFY(tool->running());
    // The window is closed first, as an operator would do it, and the objects go afterwards with
    // the search begun and not waited for.
    tool->window().close();
    tool.reset();
    // Gives a timer or queued call left over from the search the time to fire, which would show
    // here as a crash.
    QTest::qWait(100);
    // The instrument is a process of its own and must outlast the program that was talking to it.
    QCOMPARE(sim.process().state(), QProcess::Running);
}

// The tests click real widgets, so they need the full application object and not the one without a
// GUI.
QTEST_MAIN(TstFindView)
#include "tst_find_view.moc"
