// A bad line and a bad neighbour never crash the program, never make it spin and never make it
// send a frame it should not.
#include "answering_instrument.h"
#include "core/messages.h"
#include "frame_checks.h"
#include "process_usage.h"
#include "tool_on_pty.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using kt::Field;
namespace msg = kt::messages;

namespace {

// The program under test, with COM1 wherever `device` points.
struct Tool : ToolOnPty {
    explicit Tool(const QString& device) : ToolOnPty(device) {}

    // The interval is entered before polling is switched on, so the first ticks already use it.
    void pollEvery50ms() {
        type("txtTimerSet", QStringLiteral("50"));
        click("cmdOneM");
    }
};

// A child process holding `device` as its COM1: the program itself, started headless.
struct OtherProgram {
    explicit OtherProgram(const QString& device) {
        // Starts from the system environment and overrides two entries: the device behind COM1 and
        // the offscreen platform, which needs no display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KT4400R_COM1"), device);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        // Its record would go to the user's data folder.
        process.start(QStringLiteral(KT4400R_TOOL_PATH), {QStringLiteral("--no-record")});
    }
    ~OtherProgram() {
        // kill() gives the process no chance to tidy up, so its lock file can stay behind. Waiting
        // for the end makes sure the process is gone before a test goes on.
        process.kill();
        process.waitForFinished();
    }
    // The port is held once a lock file names this process.
    bool holdsALock() {
        // Looks through the lock files repeatedly for up to five seconds, as the child needs time
        // to start. The first line is trimmed because the number may be padded with blanks.
        return QTest::qWaitFor(
            [&] {
                const QString pid = QString::number(process.processId());
                for (const QString& name :
                     QDir(QStringLiteral("/var/lock")).entryList({"LCK..*"})) {
                    QFile lock(QStringLiteral("/var/lock/") + name);
                    if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == pid) {
                        return true;
                    }
                }
                return false;
            },
            5000);
    }
    QProcess process;
};

// Accepts a frame only with a valid CRC and the start 01 03: station 1, register read.
bool isGoodReadFrame(const QByteArray& frame) {
    return crcHolds(frame) && frame.startsWith(QByteArray::fromHex("0103"));
}

} // namespace

// Each test builds its own line and tool, then disturbs one of them: a hang-up, a competing
// process, noise, silence, a slow reply or an open message box. Most end by checking that a normal
// read still works or that the frames sent were well formed. Several rely on real elapsed time, so
// their limits allow for timer jitter.
class TestLineFaults : public QObject {
    Q_OBJECT

private slots:
    void aHangUpWhilePollingLeavesTheProgramIdleAndRecoverable() {
        QTemporaryDir dir;
        // The tool opens a symbolic link, so a different pseudo-terminal can later appear under
        // the same path.
        const QString link = dir.filePath(QStringLiteral("com1"));
        auto line = std::make_unique<PtyPair>();
        QVERIFY(QFile::link(line->slavePath(), link));
        Tool tool(link);
        QVERIFY(tool.program->comm().portOpen());
        tool.pollEvery50ms();
        QTest::qWait(200);
        line->hangUp();
        QTRY_VERIFY(!tool.program->comm().portOpen());
        QTRY_COMPARE(tool.messages.shown.size(), 1);

        // CPU time is measured over an idle second. A descriptor that stays readable after the
        // hang-up would wake the event loop without pause and exceed the 0.2 s.
        const double before = processUsageNow().cpuSeconds();
        QTest::qWait(1000);
        QVERIFY2(processUsageNow().cpuSeconds() - before < 0.2,
                 "the program kept busy after the hang-up");
        // Still a single message after the extra second: the loss is reported once, not on each
        // tick.
        QCOMPARE(tool.messages.texts(), QStringList{msg::kPortClosed});

        // The line comes back at the same path: open and read, no restart.
        tool.click("cmdStopOnce");
        AnsweringInstrument instrument;
        // QFile::link does not replace an existing entry, so the old link has to go first.
        QFile::remove(link);
        QVERIFY(QFile::link(instrument.line().slavePath(), link));
        tool.click("cmdCom");
        QVERIFY(tool.program->comm().portOpen());
        QCOMPARE(tool.messages.shown.size(), 1);
        tool.click("cmdOneM"); // resets the counters, which the hang-up event moved on
        tool.click("cmdStopOnce");
        tool.click("comDoOnce");
        QTRY_COMPARE(tool.text("txtValue(9)"), QStringLiteral("9"));
    }

    void aPortHeldByAnotherProgramDoesNotOpen() {
        PtyPair line;
        OtherProgram other(line.slavePath());
        // The other process must own the port before the tool starts; otherwise the tool could win
        // the race and open it.
        QVERIFY(other.holdsALock());
        Tool tool(line.slavePath());
        QVERIFY(!tool.program->comm().portOpen());
        QVERIFY(tool.messages.shown.isEmpty()); // startup says nothing
        tool.click("cmdCom");
        QCOMPARE(tool.messages.shown.size(), 1);
        QCOMPARE(tool.messages.shown.first().text, msg::kOpenFailure);
        QCOMPARE(tool.messages.shown.first().title, msg::kOpenFailureTitle);
        QVERIFY(tool.messages.shown.first().warning);
        QCOMPARE(tool.window().frontLamp(), kt::Lamp::NotConnected);
    }

    void aProgramKilledWithThePortOpenLeavesNoStaleLock() {
        PtyPair line;
        {
            // The inner scope ends the process before the tool is built, so the lock it may leave
            // names a process that no longer exists.
            OtherProgram other(line.slavePath());
            QVERIFY(other.holdsALock());
        } // killed hard
        Tool tool(line.slavePath());
        QVERIFY(tool.program->comm().portOpen());
    }

    void aFloodOfRandomBytesWhilePollingIsSurvived() {
        AnsweringInstrument instrument;
        // With no answers from the instrument, the noise is all the tool receives.
        instrument.setSilent(true);
        Tool tool(instrument.line().slavePath());
        tool.pollEvery50ms();
        // A fixed seed gives the same sequence of random numbers on each run.
        QRandomGenerator random(4400);
        QElapsedTimer flood;
        flood.start();
        while (flood.elapsed() < 3000) {
            // The upper bound is exclusive: 1 to 199 bytes per burst, then a pause of 1 to 9 ms,
            // so bursts meet polls at varying moments.
            QByteArray noise(int(random.bounded(1, 200)), Qt::Uninitialized);
            for (char& byte : noise) {
                byte = char(random.bounded(256));
            }
            instrument.line().write(noise);
            QTest::qWait(int(random.bounded(1, 10)));
        }
        tool.click("cmdStopOnce");
        QVERIFY(instrument.onlyGoodFrames());
        QVERIFY(tool.messages.shown.isEmpty());
        const kt::FrmMain& frm = tool.program->controller();
        QCOMPARE(tool.window().text(Field::ErrCounter), QString::number(frm.RecvCount));
        // The count starts at 1, so a larger value shows that the noise did reach the receive
        // path.
        QVERIFY(frm.RecvCount > 1);

        instrument.setSilent(false);
        // Starting the polling resets the counters. After the flood the receive count may be far
        // ahead of the attempts, and the single read below would be held back.
        tool.click("cmdOneM");
        tool.click("cmdStopOnce");
        QTest::qWait(100);
        tool.click("comDoOnce");
        QTRY_COMPARE(tool.text("txtValue(9)"), QStringLiteral("9"));
        QCOMPARE(tool.text("txtValue(1)"), QStringLiteral("0.01"));
    }

    void aSilentInstrumentQueuesNothing() {
        AnsweringInstrument instrument;
        Tool tool(instrument.line().slavePath());
        tool.pollEvery50ms();
        QTest::qWait(500);
        instrument.setSilent(true);
        const qsizetype before = instrument.requestTimes().size();
        // 20 seconds at 50 ms make 400 ticks, hence the range of 380 to 402 requests below.
        QTest::qWait(20000);
        const qsizetype duringSilence = instrument.requestTimes().size() - before;
        // A marker text: the 9 expected at the end can then come only from a reply received after
        // the silence.
        tool.type("txtValue(9)", QStringLiteral("stale"));
        instrument.setSilent(false);
        QTest::qWait(1000);
        const qsizetype afterSilence = instrument.requestTimes().size() - before - duringSilence;
        tool.click("cmdStopOnce");
        // One request per tick throughout: no backlog, so no burst when the line answers again.
        QVERIFY2(duringSilence >= 380 && duringSilence <= 402,
                 qPrintable(QString::number(duringSilence)));
        // One second allows about 20 requests. Had the silent period queued any, they would push
        // the number past 21.
        QVERIFY2(afterSilence >= 15 && afterSilence <= 21,
                 qPrintable(QString::number(afterSilence)));
        QCOMPARE(tool.text("txtValue(9)"), QStringLiteral("9"));
        QVERIFY(instrument.onlyGoodFrames());
    }

    void aReplyTrickledByteByByteIsDecodedWhole() {
        PtyPair line;
        Tool tool(line.slavePath());
        tool.click("comDoOnce");
        QVERIFY(isGoodReadFrame(line.readExactly(8)));
        // A complete 25-byte reply; the last register, 000A, is the 10 expected in box 9, followed
        // by the CRC.
        const QByteArray reply =
            QByteArray::fromHex("010314000100020003000400050006000700080009000A8F16");
        for (char byte : reply) {
            line.write(QByteArray(1, byte));
            // The pause runs the event loop between bytes, so the tool can meet the reply in
            // fragments instead of one block.
            QTest::qWait(5);
        }
        QTRY_COMPARE(tool.text("txtValue(9)"), QStringLiteral("10"));
        // From 1 to 2: the 25 separate bytes count as one reply.
        QCOMPARE(tool.program->controller().RecvCount, 2);
        QCOMPARE(tool.window().text(Field::State).size(), 75);
    }

    void aMessageBoxLeftOpenWhilePollingHoldsEverythingBack() {
        AnsweringInstrument instrument;
        Tool tool(instrument.line().slavePath());
        int depth = 0;
        int deepest = 0;
        // Starts at -1 so that the 0 awaited below can come only from a box that has been opened
        // and closed.
        qsizetype requestsDuringBox = -1;
        // Stands in for a modal box. The nested event loop keeps timers and the line running for
        // ten seconds, so a tick that still polled would show up as a request, and a second
        // message as a greater depth.
        tool.messages.whileShown = [&] {
            deepest = std::max(deepest, ++depth);
            const qsizetype before = instrument.requestTimes().size();
            QEventLoop box;
            QTimer::singleShot(10000, &box, &QEventLoop::quit);
            box.exec();
            requestsDuringBox = instrument.requestTimes().size() - before;
            --depth;
        };
        // A function that is not a number makes the poll raise the message.
        tool.type("txtFunID", QStringLiteral("three"));
        tool.pollEvery50ms();
        // The timeout has to exceed the ten seconds for which the box stays open.
        QTRY_COMPARE_WITH_TIMEOUT(requestsDuringBox, 0, 15000);
        // Removed so that a later message does not open another ten-second box.
        tool.messages.whileShown = {};
        tool.click("cmdStopOnce");
        QCOMPARE(deepest, 1);
        QCOMPARE(tool.messages.texts().first(), msg::kBadFunction);
    }
};

QTEST_MAIN(TestLineFaults)
#include "tst_line_faults.moc"
