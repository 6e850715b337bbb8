// The one lease of the main window's line, on a real pseudo-terminal: who may take it and why
// not, what the main window is told while it is lent, and what giving it back restores.

#include "controller/line_lease.h"
#include "core/messages.h"
#include "pty_pair.h"
#include "serial/comm_control.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using kt::LineHolder;

namespace {

// A lease of a port opened at 9600 with the main window's receive set-up, and what the main
// window does, as the test sets it.
struct LeaseOnLine {
    // The lambdas capture this, so the object must stay where it was built. Every port number maps
    // to the same pseudo-terminal. The settings, threshold and input length set here are the
    // values that giving the line back must bring back.
    LeaseOnLine()
        : comm([this](int) { return pair.slavePath(); }),
          lease(
              comm, [this] { return polling; }, [this] { return operatorBusy; }) {
        comm.setSettings(QStringLiteral("9600,N,8,1"));
        comm.setPortOpen(true);
        comm.setRThreshold(1);
        comm.setInputLen(0);
    }

    // Declaration order matters: the port asks the pair for its path and the lease refers to the
    // port, so each is built after what it uses and destroyed before it.
    PtyPair pair;
    kt::CommControl comm;
    // The lease reads both flags through callbacks, so a test can change them after construction
    // and the next take sees the new value.
    bool polling = false;
    bool operatorBusy = false;
    kt::LineLease lease;
};

} // namespace

// Lets the enum travel in a QVariant, which the data columns and the signal spy rely on. It has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(LineHolder)

class TstLineLease : public QObject {
    Q_OBJECT

private slots:
    void takeIsRefused_data() {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<bool>("polling");
        QTest::addColumn<bool>("operatorBusy");
        QTest::addColumn<LineHolder>("heldBy");
        QTest::addColumn<LineHolder>("taker");
        QTest::addColumn<QString>("refusal");
        const auto none = LineHolder::None;
        const auto finder = LineHolder::Finder;
        const auto calibration = LineHolder::Calibration;
        QTest::newRow("port closed")
            << false << false << false << none << finder << QStringLiteral("串口未打开");
        QTest::newRow("polling") << true << true << false << none << calibration
                                 << QStringLiteral("正在定时读取");
        QTest::newRow("operator's exchange")
            << true << false << true << none << finder << QStringLiteral("正在等待应答");
        QTest::newRow("calibration holds it")
            << true << false << false << calibration << finder << QStringLiteral("校准正在进行");
        QTest::newRow("finder holds it")
            << true << false << false << finder << calibration << QStringLiteral("查找正在进行");
        // The lease is not re-entrant: a holder asking again is refused with the same text as
        // anyone else.
        QTest::newRow("taken twice")
            << true << false << false << finder << finder << QStringLiteral("查找正在进行");
    }
    void takeIsRefused() {
        QFETCH(bool, portOpen);
        QFETCH(bool, polling);
        QFETCH(bool, operatorBusy);
        QFETCH(LineHolder, heldBy);
        QFETCH(LineHolder, taker);
        QFETCH(QString, refusal);
        LeaseOnLine line;
        // The first holder takes the line before the row's conditions are applied, because a
        // closed port or polling would refuse it as well. An empty string means the line was
        // granted.
        if (heldBy != LineHolder::None) {
            QVERIFY(line.lease.take(heldBy).isEmpty());
        }
        line.comm.setPortOpen(portOpen);
        line.polling = polling;
        line.operatorBusy = operatorBusy;
        const QString said = line.lease.take(taker);
        QVERIFY2(said.contains(refusal), qPrintable(said));
        // A refusal changes nothing: the holder is still the earlier one, or None.
        QCOMPARE(line.lease.holder(), heldBy);
    }

    void lentMessageNamesTheHolder_data() {
        QTest::addColumn<LineHolder>("holder");
        QTest::addColumn<QString>("message");
        QTest::newRow("finder") << LineHolder::Finder
                                << QString::fromUtf8(kt::messages::kLineLentToFinder);
        QTest::newRow("calibration")
            << LineHolder::Calibration << QString::fromUtf8(kt::messages::kLineLentToCalibration);
    }
    void lentMessageNamesTheHolder() {
        QFETCH(LineHolder, holder);
        QFETCH(QString, message);
        LeaseOnLine line;
        // A null pointer means the line is not lent, so callers must check for it before making
        // text of it.
        QCOMPARE(line.lease.lentMessage(), nullptr);
        QVERIFY(line.lease.take(holder).isEmpty());
        QVERIFY(line.lease.held());
        QCOMPARE(QString::fromUtf8(line.lease.lentMessage()), message);
        // While the line is lent the operator must not be told that the port is closed.
        QVERIFY(!message.contains(QString::fromUtf8(kt::messages::kPortClosed)));
        line.lease.giveBack(holder);
        QVERIFY(!line.lease.held());
        QCOMPARE(line.lease.lentMessage(), nullptr);
    }

    // Whatever the holder changed, the line comes back as it was lent.
    void giveBackRestoresTheLine_data() {
        QTest::addColumn<bool>("closedUnderHolder");
        QTest::newRow("open") << false;
        QTest::newRow("closed under the holder") << true;
    }
    // Settings, threshold and input length come back in both rows, but the open state does not: a
    // port closed under the holder stays closed, with 9600 already in its settings for the next
    // opening.
    void giveBackRestoresTheLine() {
        QFETCH(bool, closedUnderHolder);
        LeaseOnLine line;
        QVERIFY(line.lease.take(LineHolder::Finder).isEmpty());
        line.comm.setPortOpen(false);
        line.comm.setSettings(QStringLiteral("38400,N,8,1"));
        line.comm.setPortOpen(!closedUnderHolder);
        // Two bytes stay below a threshold of 5, so they are left waiting in the buffer.
        line.comm.setRThreshold(5);
        line.comm.setInputLen(3);
        line.pair.write(QByteArray::fromHex("0103"));
        // Gives the event loop time to take the bytes in, so that giving the line back has
        // something to discard.
        QTest::qWait(50);

        line.lease.giveBack(LineHolder::Finder);
        QCOMPARE(line.comm.settings(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(line.comm.portOpen(), !closedUnderHolder);
        if (!closedUnderHolder) {
            QCOMPARE(line.comm.baudRate(), 9600);
        }
        QCOMPARE(line.comm.rThreshold(), 1);
        QCOMPARE(line.comm.inputLen(), 0);
        QCOMPARE(line.comm.waitingBytes(), QByteArray());
    }

    void onlyTheHolderGivesItBack() {
        LeaseOnLine line;
        QVERIFY(line.lease.take(LineHolder::Calibration).isEmpty());
        // Giving back under another holder's name is ignored without an error, so a late call from
        // one part cannot end the lease of another.
        line.lease.giveBack(LineHolder::Finder);
        QCOMPARE(line.lease.holder(), LineHolder::Calibration);
        line.lease.giveBack(LineHolder::Calibration);
        QCOMPARE(line.lease.holder(), LineHolder::None);
        QVERIFY(line.lease.take(LineHolder::Finder).isEmpty());
    }

    void recallAsksTheHolder() {
        LeaseOnLine line;
        QSignalSpy recalled(&line.lease, &kt::LineLease::recalled);
        // With no holder there is nobody to ask, so no signal is emitted.
        line.lease.recall();
        QCOMPARE(recalled.size(), 0);
        QVERIFY(line.lease.take(LineHolder::Calibration).isEmpty());
        line.lease.recall();
        QCOMPARE(recalled.size(), 1);
        // The first signal's first argument names the holder, so each listener can tell whether
        // the recall is meant for it.
        QCOMPARE(recalled.front().front().value<LineHolder>(), LineHolder::Calibration);
    }
};

QTEST_MAIN(TstLineLease)
#include "tst_line_lease.moc"
