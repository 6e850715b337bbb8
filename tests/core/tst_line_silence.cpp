// The silence between frames: after a reply's last byte, the next request of any part of the
// tool waits 3.5 characters at the line's baud rate (1.75 ms above 19200 baud). Each check is a
// lower bound, which a loaded machine can only make longer.

#include "modbus/crc16.h"
#include "pty_pair.h"
#include "serial/comm_control.h"
#include "tool_on_pty.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>

#include <limits>

using std::chrono::microseconds;

namespace {

QByteArray withCrc(QByteArray body) {
    const std::uint16_t crc =
        kt::crc16Value({reinterpret_cast<const std::uint8_t*>(body.constData()),
                        static_cast<std::size_t>(body.size())});
    body.append(static_cast<char>(crc & 0xFF));
    body.append(static_cast<char>(crc >> 8));
    return body;
}

} // namespace

class TstLineSilence : public QObject {
    Q_OBJECT

private slots:
    void silenceAtEachBaudRate_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<qint64>("micros");
        QTest::newRow("2400") << 2400 << qint64(14584);
        QTest::newRow("4800") << 4800 << qint64(7292);
        QTest::newRow("9600") << 9600 << qint64(3646);
        QTest::newRow("19200") << 19200 << qint64(1823);
        QTest::newRow("38400") << 38400 << qint64(1750);
        QTest::newRow("115200") << 115200 << qint64(1750);
    }
    void silenceAtEachBaudRate() {
        QFETCH(int, baud);
        QFETCH(qint64, micros);
        QCOMPARE(kt::CommControl::interFrameSilence(baud).count(), micros);
    }

    // A line that has received nothing sends at once; one that just received waits the rest.
    void sendWaitsForTheSilence() {
        PtyPair pair;
        kt::CommControl comm([&pair](int) { return pair.slavePath(); });
        comm.setSettings(QStringLiteral("2400,N,8,1"));
        QVERIFY(comm.setPortOpen(true));
        bool sent = false;
        comm.whenSilent([&sent] { sent = true; });
        QVERIFY(sent);

        pair.write(QByteArray::fromHex("01"));
        QVERIFY(QTest::qWaitFor([&comm] { return !comm.waitingBytes().isEmpty(); }, 2000));
        QElapsedTimer since;
        since.start();
        sent = false;
        qint64 sentAfterUs = 0;
        comm.whenSilent([&] {
            sent = true;
            sentAfterUs = since.nsecsElapsed() / 1000;
        });
        QVERIFY(!sent);
        QVERIFY(QTest::qWaitFor([&sent] { return sent; }, 2000));
        // Counted from the moment the byte was taken, which is later than it came.
        QVERIFY2(sentAfterUs + 1000 >= kt::CommControl::interFrameSilence(2400).count(),
                 qPrintable(QString::number(sentAfterUs)));
    }

    // A command given while a read waits for its reply is sent once the reply has ended and
    // the line has been silent for 3.5 characters, not at once. The least gap of a few rounds
    // is taken, the first rounds of a window being slower.
    void waitingCommandFollowsTheSilence() {
        ToolOnPty tool;
        QElapsedTimer clock;
        clock.start();
        qint64 replyAtNs = 0;
        qint64 nextAtNs = 0;
        QByteArray heard;
        QSocketNotifier notifier(tool.instrument->masterFd(), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            heard += tool.instrument->readAvailable();
            if (replyAtNs == 0 && heard.size() >= 8) {
                const auto station = static_cast<char>(heard[0]);
                const int registers = static_cast<std::uint8_t>(heard[5]);
                QByteArray reply;
                reply.append(station).append('\x03').append(static_cast<char>(2 * registers));
                reply.append(QByteArray(2 * registers, '\0'));
                tool.instrument->write(withCrc(reply));
                replyAtNs = clock.nsecsElapsed();
                heard.remove(0, 8);
            } else if (replyAtNs != 0 && nextAtNs == 0 && heard.size() >= 8) {
                nextAtNs = clock.nsecsElapsed();
            }
        });
        qint64 leastGapUs = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 5; ++round) {
            replyAtNs = 0;
            nextAtNs = 0;
            heard.clear();
            tool.click(QStringLiteral("comDoOnce"));
            tool.click(QStringLiteral("comDoOnce"));
            QVERIFY(QTest::qWaitFor([&nextAtNs] { return nextAtNs != 0; }, 3000));
            leastGapUs = std::min(leastGapUs, (nextAtNs - replyAtNs) / 1000);
            // The second read's own reply window passes unanswered.
            QTest::qWait(150);
        }
        QVERIFY2(leastGapUs >= kt::CommControl::interFrameSilence(9600).count(),
                 qPrintable(QStringLiteral("%1 us").arg(leastGapUs)));
    }
};

QTEST_MAIN(TstLineSilence)
#include "tst_line_silence.moc"
