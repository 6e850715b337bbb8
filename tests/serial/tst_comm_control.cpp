// The serial communications control on real pseudo-terminals, the test playing the instrument.
#include "process_usage.h"
#include "pty_pair.h"
#include "serial/comm_control.h"

#include <QSignalSpy>
#include <QTest>

using kt::CommControl;

namespace {

CommControl::Resolver fixedDevice(const QString& path) {
    return [path](int) { return path; };
}

const std::uint8_t kFrame[8] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};

} // namespace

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
        QVERIFY(comm.setPortOpen(true));
        QCOMPARE(comm.baudRate(), 19200);
    }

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
            reply.append(char(i == 0 ? 0 : 0xF0 + i % 16));
            pty.write(reply.right(1));
            QTest::qWait(2);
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
        QTest::newRow("taken with no threshold, 2 more complete 12")
            << 0 << 10 << 12 << QList<int>{2} << 12;
        QTest::newRow("waiting under 25, lowered to 5") << 25 << 10 << 5 << QList<int>{} << 10;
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
        QSignalSpy events(&comm, &CommControl::OnComm);
        QVERIFY(comm.setRThreshold(thresholdAfter));
        for (const int chunk : chunksAfter) {
            QTest::qWait(20);
            QCOMPARE(events.count(), 0);
            pty.write(QByteArray(chunk, 'b'));
        }
        QTRY_COMPARE(events.count(), 1);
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
        pty.write(QByteArray(25, 'r'));
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(comm.input(), QByteArray(25, 'r'));
    }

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
        QVERIFY(comm.setInBufferCount(0));
        QCOMPARE(comm.input(), QByteArray());
        QVERIFY(comm.setOutBufferCount(0));
    }

    void buffersAndThresholdsAreSetWhileClosed() {
        CommControl comm(fixedDevice(QString()));
        QVERIFY(comm.setInBufferCount(0));
        QVERIFY(comm.setOutBufferCount(0));
        QVERIFY(comm.setInputLen(0));
        QVERIFY(comm.setInputMode(CommControl::kInputModeBinary));
        QVERIFY(comm.setRThreshold(16));
        QVERIFY(comm.setSThreshold(0));
        QCOMPARE(comm.rThreshold(), 16);
    }

    void writesTheFrameUnchanged() {
        PtyPair pty;
        CommControl comm(fixedDevice(pty.slavePath()));
        QVERIFY(!comm.setOutput(kFrame)); // closed
        QVERIFY(comm.setPortOpen(true));
        QVERIFY(comm.setOutput(kFrame));
        QCOMPARE(pty.readExactly(8), QByteArray::fromHex("01030000000AC5CD"));
    }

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

        const double before = processUsageNow().cpuSeconds();
        QTest::qWait(500);
        QCOMPARE(events.count(), 1);
        // A spinning loop would burn the whole half second.
        QVERIFY2(processUsageNow().cpuSeconds() - before < 0.2,
                 "the event loop kept running after the hang-up");
    }
};

QTEST_GUILESS_MAIN(TestCommControl)
#include "tst_comm_control.moc"
