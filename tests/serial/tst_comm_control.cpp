// The serial communications control on real pseudo-terminals, the test playing the instrument.
#include "process_usage.h"
#include "pty_pair.h"
#include "serial/comm_control.h"
#include "serial/line_events.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using kt::CommControl;

// addColumn and QFETCH carry values by metatype, so the counts need one to be a column of a data
// table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kt::line::EventCounts)

namespace {

// The port number is ignored: whichever COM number the control has, it gets this path. An empty
// path plays a number without a device.
CommControl::Resolver fixedDevice(const QString& path) {
    return [path](int) { return path; };
}

// The driver's counts as the test sets them, and how often the control asked for them.
struct FakeCounts {
    // Starts with every count at zero. An empty optional plays a driver that cannot give counts at
    // all.
    std::optional<kt::line::EventCounts> counts = kt::line::EventCounts{};
    int reads = 0;

    // The reader holds a pointer to this object, so the object must outlive the control and stay
    // where it is. The tests declare it before the control, which is therefore destroyed first.
    CommControl::CountsReader reader() {
        return [this](qintptr) {
            ++reads;
            return counts;
        };
    }
};

// Contains zero bytes, so a path that handled it as zero-terminated text would cut it short.
const std::uint8_t kFrame[8] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};

} // namespace

// Each test plays the instrument through pty.write and lets the event loop run in QTest's waits,
// since the control learns of new bytes there. An event that must come is awaited with QTRY; one
// that must not come is given a fixed short wait and then counted.
class TestCommControl : public QObject {
    Q_OBJECT

private slots:
    void opensAtTheSettingsGiven() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setSettings(QStringLiteral("38400,N,8,1")));
        QVERIFY(comm.setPortOpen(true));
        QVERIFY(comm.portOpen());
        QCOMPARE(comm.baudRate(), 38400);
        QCOMPARE(comm.deviceName(), pty.slavePath());
        QVERIFY(!comm.setCommPort(2)); // not while open
        QVERIFY(comm.setPortOpen(false));
        QVERIFY(!comm.portOpen());
    }

    void refusesMissingDevices_data() {
        QTest::addColumn<QString>("device");
        QTest::newRow("missing device") << "/dev/kt4400r-no-such-port";
        QTest::newRow("no device for the number") << "";
    }
    void refusesMissingDevices() {
        QFETCH(QString, device);
        CommControl comm(fixedDevice(device));
        QVERIFY(!comm.setPortOpen(true));
        QVERIFY(!comm.portOpen());
    }

    // A refused settings text leaves the one before in force, on a port that does open.
    void refusesBadSettings_data() {
        QTest::addColumn<QString>("settings");
        QTest::newRow("without framing") << "9600";
        QTest::newRow("zero rate") << "0,N,8,1";
        QTest::newRow("unknown parity") << "4800,X,8,1";
    }
    void refusesBadSettings() {
        QFETCH(QString, settings);
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setSettings(QStringLiteral("19200,N,8,1")));
        QVERIFY(!comm.setSettings(settings));
        QCOMPARE(comm.settings(), QStringLiteral("19200,N,8,1"));
        // Opening shows that the kept text is really in force: the rate is the 19200 of the
        // accepted settings, with nothing taken from the refused text.
        QVERIFY(comm.setPortOpen(true));
        QCOMPARE(comm.baudRate(), 19200);
    }

    // Three bytes stay below the threshold of 5; two more complete it and give one event for all
    // five. input() then hands over everything and leaves nothing, so a second call returns an
    // empty array.
    void raisesOneReceiveEventOnceTheThresholdWaits() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        QSignalSpy events(&comm, &CommControl::OnComm);
        comm.setRThreshold(5);
        pty.write(QByteArray::fromHex("010203"));
        QTest::qWait(50);
        QCOMPARE(events.count(), 0);
        pty.write(QByteArray::fromHex("0405"));
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(comm.commEvent(), CommControl::kEvReceive);
        QCOMPARE(comm.input(), QByteArray::fromHex("0102030405"));
        QCOMPARE(comm.input(), QByteArray());
    }

    void collectsAReplyThatArrivesByteByByte() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        QSignalSpy events(&comm, &CommControl::OnComm);
        comm.setRThreshold(25);
        QByteArray reply;
        for (int i = 0; i < 25; ++i) {
            // The first byte is zero and the rest have the high bit set: i = 1 gives F1, i = 15
            // gives FF, i = 16 gives F0 and i = 24 gives F8. Text handling or a seven-bit line
            // would spoil them.
            reply.append(char(i == 0 ? 0 : 0xF0 + i % 16));
            pty.write(reply.right(1));
            QTest::qWait(2);
            // The last byte is left out, because its event may already arrive during the 2 ms wait
            // that follows it.
            if (i < 24) {
                QCOMPARE(events.count(), 0);
            }
        }
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(comm.input(), reply); // zero bytes included, in arrival order
    }

    // Bytes that came before the threshold was set count toward it, whether the control has
    // taken them from the line already or they still wait there.
    void aNewThresholdCountsTheBytesAlreadyReceived_data() {
        QTest::addColumn<int>("thresholdBefore");
        QTest::addColumn<int>("bytesBefore");
        QTest::addColumn<int>("thresholdAfter");
        QTest::addColumn<QList<int>>("chunksAfter");
        QTest::addColumn<int>("total");
        // The 10 bytes arrive while no event is wanted. They still count once the threshold
        // becomes 12, so 2 more are enough.
        QTest::newRow("taken with no threshold, 2 more complete 12")
            << 0 << 10 << 12 << QList<int>{2} << 12;
        // No further chunk is sent: lowering the threshold to 5 must itself lead to the event for
        // the 10 bytes there. The input then gives all 10, not just 5.
        QTest::newRow("waiting under 25, lowered to 5") << 25 << 10 << 5 << QList<int>{} << 10;
        // 10 bytes no longer suffice after the raise; the 20 that follow make exactly 30.
        QTest::newRow("waiting under 25, raised to 30") << 25 << 10 << 30 << QList<int>{20} << 30;
        QTest::newRow("300 in three parts") << 0 << 0 << 300 << QList<int>{100, 100, 100} << 300;
    }
    void aNewThresholdCountsTheBytesAlreadyReceived() {
        QFETCH(int, thresholdBefore);
        QFETCH(int, bytesBefore);
        QFETCH(int, thresholdAfter);
        QFETCH(QList<int>, chunksAfter);
        QFETCH(int, total);
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        QVERIFY(comm.setRThreshold(thresholdBefore));
        pty.write(QByteArray(bytesBefore, 'a'));
        QTest::qWait(50);
        // Created before the threshold changes, so an event raised within setRThreshold is counted
        // as well.
        QSignalSpy events(&comm, &CommControl::OnComm);
        QVERIFY(comm.setRThreshold(thresholdAfter));
        for (const int chunk : chunksAfter) {
            QTest::qWait(20);
            // Checked before each chunk, so the event can only follow the last one. With 300 in
            // three parts, neither 100 nor 200 bytes may raise it.
            QCOMPARE(events.count(), 0);
            pty.write(QByteArray(chunk, 'b'));
        }
        QTRY_COMPARE(events.count(), 1);
        // A further wait, so that a second event for the same bytes would show up in the count.
        QTest::qWait(20);
        QCOMPARE(events.count(), 1);
        QCOMPARE(comm.input().size(), total);
    }

    // A short reply raises no event, yet a read of the input still takes it.
    void inputTakesBytesBelowTheThreshold() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        QSignalSpy events(&comm, &CommControl::OnComm);
        QVERIFY(comm.setRThreshold(25));
        pty.write(QByteArray::fromHex("0183023F"));
        QTest::qWait(50);
        QCOMPARE(events.count(), 0);
        QCOMPARE(comm.input(), QByteArray::fromHex("0183023F"));
        // The four bytes taken above no longer count: a full 25 new ones are needed, and the input
        // holds these alone.
        pty.write(QByteArray(25, 'r'));
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(comm.input(), QByteArray(25, 'r'));
    }

    // Zero turns the receive event off; it does not mean that every byte raises one.
    void raisesNoEventWithThresholdZero() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        QSignalSpy events(&comm, &CommControl::OnComm);
        comm.setRThreshold(0);
        pty.write(QByteArray(30, 'x'));
        QTest::qWait(50);
        QCOMPARE(events.count(), 0);
    }

    void discardsWaitingBytes() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        pty.write(QByteArray(10, 'x'));
        QTest::qWait(50);
        // The wait before this lets the 10 bytes arrive, so the discard has something to remove.
        // For the output side only acceptance is checked.
        QVERIFY(comm.setInBufferCount(0));
        QCOMPARE(comm.input(), QByteArray());
        QVERIFY(comm.setOutBufferCount(0));
    }

    void buffersAndThresholdsAreSetWhileClosed() {
        // The resolver gives no device, so these values must be accepted without a port behind
        // them.
        CommControl comm(fixedDevice(QString()));
        QVERIFY(comm.setInBufferCount(0));
        QVERIFY(comm.setOutBufferCount(0));
        QVERIFY(comm.setInputLen(0));
        QVERIFY(comm.setInputMode(CommControl::kInputModeBinary));
        QVERIFY(comm.setRThreshold(16));
        QVERIFY(comm.setSThreshold(0));
        QCOMPARE(comm.rThreshold(), 16);
        // What the control does not offer is refused, not stored and ignored.
        QVERIFY(!comm.setInputMode(0));
        QVERIFY(!comm.setSThreshold(1));
    }

    void writesTheFrameUnchanged() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(!comm.setOutput(kFrame)); // closed
        QVERIFY(comm.setPortOpen(true));
        QVERIFY(comm.setOutput(kFrame));
        QCOMPARE(pty.readExactly(8), QByteArray::fromHex("01030000000AC5CD"));
    }

    // The second control is tried twice on purpose: a refused open must leave it able to open the
    // same device once the holder has let go.
    void aPortHeldByAnotherProgramDoesNotOpen() {
        PtyPair pty;
        CommControl holder(fixedDevice(pty.slavePath()));
        QVERIFY(holder.setPortOpen(true));
        CommControl second(fixedDevice(pty.slavePath()));
        QVERIFY(!second.setPortOpen(true));
        QVERIFY(!second.portOpen());
        holder.setPortOpen(false);
        QVERIFY(second.setPortOpen(true));
    }

    // Line errors and modem-line changes, as a driver counts them, become one event per kind.
    void changedCountsGiveOneKindEach_data() {
        QTest::addColumn<kt::line::EventCounts>("after");
        QTest::addColumn<QList<int>>("kinds");
        using kt::line::EventCounts;
        QTest::newRow("nothing changed") << EventCounts{} << QList<int>{};
        // The kind is reported once, however far its count has moved: 3 framing errors still give
        // one entry.
        QTest::newRow("three framing errors: one event")
            << EventCounts{.framing = 3} << QList<int>{kt::kEventFrame};
        // The lists are compared position by position, so the order is part of the rule:
        // modem-line changes come first, then break and the receive errors.
        QTest::newRow("every kind")
            << EventCounts{1, 1, 1, 1, 1, 1, 1, 1, 1}
            << QList<int>{kt::kEvCts,        kt::kEvDsr,       kt::kEvCarrierLost,
                          kt::kEvRing,       kt::kEventBreak,  kt::kEventFrame,
                          kt::kEventOverrun, kt::kEventRxOver, kt::kEventRxParity};
        QTest::newRow("break and parity") << EventCounts{.breaks = 1, .parity = 2}
                                          << QList<int>{kt::kEventBreak, kt::kEventRxParity};
    }
    void changedCountsGiveOneKindEach() {
        QFETCH(kt::line::EventCounts, after);
        QFETCH(QList<int>, kinds);
        // The empty braces are the earlier counts, all zero, so any count above zero in the row is
        // a change.
        const std::vector<int> changed = kt::changedEventKinds({}, after);
        QCOMPARE(QList<int>(changed.begin(), changed.end()), kinds);
    }

    void lineEventsAreRaisedWhenTheLineIsRead() {
        PtyPair pty;
        FakeCounts driver;
        CommControl comm(fixedDevice(pty.slavePath()));
        // Set before the port opens, so that the control reads the test's counts from the start.
        comm.setCountsReader(driver.reader());
        QVERIFY(comm.setPortOpen(true));
        QList<int> kinds;
        // commEvent() holds only the latest kind, so it has to be noted at each signal. A
        // QSignalSpy would count the events but lose which they were.
        connect(&comm, &CommControl::OnComm, this, [&] { kinds.append(comm.commEvent()); });
        QVERIFY(comm.setRThreshold(5));

        // Counts that change while nothing arrives are not looked at: no timer, no event.
        driver.counts->framing = 2;
        driver.counts->cts = 1;
        QTest::qWait(50);
        QCOMPARE(kinds, QList<int>{});
        // The one read was made before the counts were changed, or the changes would have raised
        // events by now. Later readings are compared with it.
        QCOMPARE(driver.reads, 1);

        // Five bytes reach the threshold and make the control look at the counts. The line events
        // come ahead of the receive event, and the two framing errors give one.
        pty.write(QByteArray(5, 'x'));
        QTRY_COMPARE(kinds, (QList<int>{kt::kEvCts, kt::kEventFrame, kt::kEvReceive}));
        QCOMPARE(comm.input(), QByteArray(5, 'x'));
        QCOMPARE(kinds.size(), 3); // the same counts again raise nothing

        driver.counts->parity = 1;
        // Nothing new has arrived and no wait follows, so the parity event must be raised within
        // this very call.
        QCOMPARE(comm.input(), QByteArray()); // reading the input looks too
        QCOMPARE(kinds.last(), kt::kEventRxParity);
        QCOMPARE(kinds.size(), 4);
    }

    void aDriverWithoutCountsIsNotAskedAgain() {
        PtyPair pty;
        FakeCounts driver;
        // The first request gets no counts. The control must remember that: data and a read of the
        // input follow, yet the number of requests stays at 1, and receive events work as usual.
        driver.counts.reset();
        CommControl comm(fixedDevice(pty.slavePath()));
        comm.setCountsReader(driver.reader());
        QVERIFY(comm.setPortOpen(true));
        QSignalSpy events(&comm, &CommControl::OnComm);
        QVERIFY(comm.setRThreshold(3));
        pty.write(QByteArray(3, 'x'));
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(comm.commEvent(), CommControl::kEvReceive);
        comm.input();
        QCOMPARE(driver.reads, 1);
    }

    // A pseudo-terminal keeps no counts: only data raises events.
    void aPseudoTerminalRaisesNoLineEvents() {
        PtyPair pty;
        QVERIFY(!kt::line::eventCounts(pty.masterFd()));
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        QList<int> kinds;
        connect(&comm, &CommControl::OnComm, this, [&] { kinds.append(comm.commEvent()); });
        // With a threshold of 1, the four bytes may give one event or several, depending on how
        // they arrive. Only the kind of the events is checked, not their number.
        QVERIFY(comm.setRThreshold(1));
        pty.write(QByteArray(4, 'x'));
        QTRY_VERIFY(!kinds.isEmpty());
        QTest::qWait(20);
        QVERIFY(std::all_of(kinds.cbegin(), kinds.cend(),
                            [](int kind) { return kind == kt::kEvReceive; }));
    }

    // A hung-up line keeps reporting itself as ready, so a control that went on watching it would
    // be woken without end. The port must close itself, tell of it once and refuse output
    // afterwards.
    void aHangUpClosesThePortWithOneEventAndNoSpin() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(comm.setPortOpen(true));
        comm.setRThreshold(1);
        QSignalSpy events(&comm, &CommControl::OnComm);
        pty.hangUp();
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(comm.commEvent(), CommControl::kEvCarrierLost);
        QVERIFY(!comm.portOpen());
        QVERIFY(!comm.setOutput(kFrame));

        // Processor time is measured, not elapsed time: an idle loop uses next to none of it
        // during the 500 ms wait, while a spinning one would use about 0.5 s, well above the limit
        // of 0.2.
        const double before = processUsageNow().cpuSeconds();
        QTest::qWait(500);
        QCOMPARE(events.count(), 1);
        // A spinning loop would burn the whole half second.
        QVERIFY2(processUsageNow().cpuSeconds() - before < 0.2,
                 "the event loop kept running after the hang-up");
    }
};

// The control needs an event loop but no windows, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestCommControl)
#include "tst_comm_control.moc"
