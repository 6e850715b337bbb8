// The finder against the virtual instrument and against a line the test plays by hand.

#include "finder_fixture.h"
#include "frame_hex.h"
#include "pty_pair.h"
#include "sim_process.h"

#include <QTest>

#include <algorithm>
#include <memory>

using kt::find::Answer;
using kt::find::FindEnd;
using kt::find::FindPlan;
using kt::find::StationRange;

namespace {

// Both ends of the range are probed: fullScan(1, 40) at one baud rate ends with 40 steps done. A
// plan left without stations makes the quick find instead.
FindPlan fullScan(int first, int last, std::vector<int> bauds = {9600}) {
    FindPlan plan;
    plan.bauds = std::move(bauds);
    plan.stations = StationRange{first, last};
    return plan;
}

// Puts the finds on one line in the order reported, so that one comparison checks their number,
// order and content. The answer is shown as its enum number. Without device information a row ends
// in a space, as in "5 9600 1 ".
QString describe(const std::vector<kt::find::Found>& finds) {
    QStringList rows;
    for (const kt::find::Found& find : finds) {
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(find.station)
                    .arg(find.baud)
                    .arg(static_cast<int>(find.answer))
                    .arg(find.deviceInfo);
    }
    return rows.join(QStringLiteral("; "));
}

} // namespace

// Runs the finder over a pseudo-terminal with either the simulator or the test itself at the far
// end. A test sets up the line, starts a plan, waits for the end and compares the finds, the way
// the search ended and the state of the port. The fixture in line_ gathers finds, progress reports
// and the ending, which stays empty while the search runs. The stop tests cut a long search short
// and check that the port is back at 9600.
class TstFinder : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, so no simulator or open
    // port is carried into the next one.
    void cleanup();

    void quickFindNamesAddressAndBaud_data();
    void quickFindNamesAddressAndBaud();
    void fullScanFindsEveryInstrument();
    void quickFindOfSeveralSaysSeveralAnswered_data();
    void quickFindOfSeveralSaysSeveralAnswered();
    void stopsAtFirstFind();
    void noisyStationIsShownAsWrongSettings();
    void exceptionCountsAsFound();
    void lateReplyIsRetriedNotLost();
    void slowInstrumentsAreFound_data();
    void slowInstrumentsAreFound();
    void lateNeighboursAreBothFound_data();
    void lateNeighboursAreBothFound();
    void stopsWhenStopped();
    void stopsWhenPortIsClosed();
    void stopsWhenLineGoesAway();
    void refusesClosedPort();

private:
    void startSim(const QStringList& arguments);

    std::unique_ptr<SimProcess> sim_;
    // Declared after sim_ and so destroyed before it, the same order that cleanup() keeps.
    std::unique_ptr<FinderOnLine> line_;
};

// The simulator must be started first, because the line is opened on the link path it provides.
void TstFinder::startSim(const QStringList& arguments) {
    sim_ = std::make_unique<SimProcess>();
    QVERIFY2(sim_->start(arguments), qPrintable(sim_->failure()));
    line_ = std::make_unique<FinderOnLine>(sim_->linkPath());
    QVERIFY(line_->comm.portOpen());
}

void TstFinder::cleanup() {
    line_.reset();
    sim_.reset();
}

void TstFinder::quickFindNamesAddressAndBaud_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("address");
    for (const int baud : kt::find::toolBaudRates()) {
        // The 19200 row uses station 250, FA hex, which is also the address the tool's own address
        // read is sent to. That covers an instrument whose real address is the one asked for.
        QTest::addRow("%d", baud) << baud << (baud == 19200 ? 250 : 17);
    }
}

void TstFinder::quickFindNamesAddressAndBaud() {
    QFETCH(int, baud);
    QFETCH(int, address);
    startSim({QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--address"),
              QString::number(address), QStringLiteral("--info"), QStringLiteral("KT4400R-Q7")});

    // The empty plan is the quick find with its default baud rates. No rate is given, so the one
    // in the result has to come from the search.
    QVERIFY(line_->start({}));
    QVERIFY(line_->waitForEnd());
    QCOMPARE(*line_->ending, FindEnd::Completed);
    QCOMPARE(describe(line_->finds), QStringLiteral("%1 %2 0 KT4400R-Q7").arg(address).arg(baud));
    // The line is the window's again: its baud rate, its receive threshold.
    QCOMPARE(line_->comm.settings(), QStringLiteral("9600,N,8,1"));
    QVERIFY(line_->comm.portOpen());
    QCOMPARE(line_->comm.baudRate(), 9600);
    QCOMPARE(line_->comm.rThreshold(), 1);
    // The search goes through its five steps whichever rate answered. A find does not end it
    // unless stopAtFirstFind is set.
    QCOMPARE(line_->progresses.back().done, 5);
    QCOMPARE(line_->progresses.back().total, 5);
}

void TstFinder::fullScanFindsEveryInstrument() {
    startSim({QStringLiteral("--stations"), QStringLiteral("1,7,33")});

    QVERIFY(line_->start(fullScan(1, 40)));
    QVERIFY(line_->waitForEnd());
    QCOMPARE(*line_->ending, FindEnd::Completed);
    // With several stations the simulator names each by its number in three digits, so a reply
    // credited to the wrong station would show here.
    QCOMPARE(describe(line_->finds), QStringLiteral("1 9600 0 KT4400R-001; 7 9600 0 KT4400R-007; "
                                                    "33 9600 0 KT4400R-033"));
    QCOMPARE(line_->progresses.back().done, 40);
    QCOMPARE(line_->progresses.back().finds, 3);
    QCOMPARE(line_->progresses.back().left.count(), 0);
}

void TstFinder::quickFindOfSeveralSaysSeveralAnswered_data() {
    QTest::addColumn<QString>("stations");
    QTest::newRow("two") << QStringLiteral("1,7");
    QTest::newRow("three") << QStringLiteral("1,7,33");
}

void TstFinder::quickFindOfSeveralSaysSeveralAnswered() {
    QFETCH(QString, stations);
    startSim({QStringLiteral("--stations"), stations});

    // No station range is set, so this is a quick find, held to one baud rate to give a single
    // find.
    FindPlan plan;
    plan.bauds = {9600};
    QVERIFY(line_->start(plan));
    QVERIFY(line_->waitForEnd());
    // All answer the address read at once: no address can be read from the line.
    QCOMPARE(describe(line_->finds),
             QStringLiteral("250 9600 %1 ").arg(static_cast<int>(Answer::SeveralAtOnce)));
    QCOMPARE(kt::find::answerText(line_->finds.front()), QStringLiteral("多台仪表同时应答"));
}

void TstFinder::stopsAtFirstFind() {
    startSim({QStringLiteral("--stations"), QStringLiteral("7,33")});

    FindPlan plan = fullScan(1, 247);
    // Station 33 would also answer, so its absence from the finds shows that the search really
    // ended at station 7.
    plan.stopAtFirstFind = true;
    QVERIFY(line_->start(plan));
    QVERIFY(line_->waitForEnd());
    QCOMPARE(*line_->ending, FindEnd::FirstFound);
    QCOMPARE(describe(line_->finds), QStringLiteral("7 9600 0 KT4400R-007"));
    QCOMPARE(line_->comm.settings(), QStringLiteral("9600,N,8,1"));
}

void TstFinder::noisyStationIsShownAsWrongSettings() {
    startSim({QStringLiteral("--stations"), QStringLiteral("2"), QStringLiteral("--noise-station"),
              QStringLiteral("4")});

    QVERIFY(line_->start(fullScan(1, 6)));
    QVERIFY(line_->waitForEnd());
    // Station 4 is reported with answer 2 and no device information, and the scan still goes on to
    // its end.
    QCOMPARE(describe(line_->finds), QStringLiteral("2 9600 0 KT4400R-V21; 4 9600 2 "));
}

// The test plays the line: station 5 answers every read with exception 02.
void TstFinder::exceptionCountsAsFound() {
    PtyPair pair;
    line_ = std::make_unique<FinderOnLine>(pair.slavePath());
    QVERIFY(line_->start(fullScan(4, 6)));
    while (!line_->ending) {
        const QByteArray request = pair.readExactly(8, 1000);
        // The size is tested first because readExactly may return fewer than eight bytes, and
        // at(0) needs at least one.
        if (request.size() == 8 && request.at(0) == 5) {
            QByteArray reply = fromHex("05 83 02");
            // An exception reply carries the request's function code with the top bit set: 03
            // becomes 83, 26 becomes A6. Copying it from the request keeps the reply valid for
            // whichever read is sent.
            reply[1] = static_cast<char>(request.at(1) | 0x80);
            pair.write(withCrc(reply));
        }
        // A second without a request ends the loop, so a search that stalls fails in waitForEnd
        // instead of hanging the test.
        if (request.isEmpty()) {
            break;
        }
    }
    QVERIFY(line_->waitForEnd());
    QCOMPARE(describe(line_->finds), QStringLiteral("5 9600 1 "));
    QCOMPARE(kt::find::answerText(line_->finds.front()),
             QStringLiteral("异常应答 02 非法数据地址"));
}

// Station 4 answers only after its short window has passed: the reply comes with station 5's
// probe and brings station 4 a retry, which it answers in time.
void TstFinder::lateReplyIsRetriedNotLost() {
    PtyPair pair;
    line_ = std::make_unique<FinderOnLine>(pair.slavePath());
    QVERIFY(line_->start(fullScan(3, 6)));
    bool answeredLate = false;
    while (!line_->ending) {
        const QByteArray request = pair.readExactly(8, 1000);
        if (request.isEmpty()) {
            break;
        }
        // Function 03 alone is answered. Any other read of station 4 meets silence, which is why
        // the find has no device information.
        if (request.at(0) == 4 && request.at(1) == 3) {
            if (!answeredLate) {
                answeredLate = true;
                // With the 66 ms window at 9600 the first reply leaves after about 86 ms. qWait
                // keeps the event loop running, so the finder moves on to station 5 meanwhile.
                QTest::qWait(static_cast<int>(kt::find::shortWindow(9600, 7).count()) + 20);
            }
            pair.write(withCrc(fromHex("04 03 02 00 2A")));
        }
    }
    QVERIFY(line_->waitForEnd());
    QCOMPARE(describe(line_->finds), QStringLiteral("4 9600 0 "));
}

void TstFinder::slowInstrumentsAreFound_data() {
    QTest::addColumn<int>("delayMs");
    // The short window at 9600 is 66 ms: a reply 20 ms late ends within it, one 60 ms late
    // straddles its end, one 90 ms late comes wholly in the next station's window.
    for (const int delay : {20, 60, 90}) {
        QTest::addRow("%d ms", delay) << delay;
    }
}

void TstFinder::slowInstrumentsAreFound() {
    QFETCH(int, delayMs);
    startSim({QStringLiteral("--stations"), QStringLiteral("1,7,33"), QStringLiteral("--pace"),
              QStringLiteral("--reply-delay"), QString::number(delayMs)});

    QVERIFY(line_->start(fullScan(1, 40)));
    QVERIFY(line_->waitForEnd());
    // The result must equal that of a scan without delay: no station lost, doubled or listed under
    // its neighbour's number.
    QCOMPARE(describe(line_->finds), QStringLiteral("1 9600 0 KT4400R-001; 7 9600 0 KT4400R-007; "
                                                    "33 9600 0 KT4400R-033"));
}

void TstFinder::lateNeighboursAreBothFound_data() {
    QTest::addColumn<int>("delayMs");
    // 60 to 66 ms late, station 7's reply straddles the end of its own window (where exactly
    // rests on the line's latencies): it is let finish. 90 ms late it lies wholly in station
    // 8's window, ahead of 8's own reply: it is split off and brings 7 a retry.
    for (const int delay : {60, 63, 66, 90}) {
        QTest::addRow("%d ms", delay) << delay;
    }
}

void TstFinder::lateNeighboursAreBothFound() {
    QFETCH(int, delayMs);
    startSim({QStringLiteral("--stations"), QStringLiteral("7,8"), QStringLiteral("--pace"),
              QStringLiteral("--reply-delay"), QString::number(delayMs)});

    QVERIFY(line_->start(fullScan(1, 20)));
    QVERIFY(line_->waitForEnd());
    // Found in either order: station 8 may answer in its own window once 7's reply is split off.
    std::sort(
        line_->finds.begin(), line_->finds.end(),
        [](const kt::find::Found& a, const kt::find::Found& b) { return a.station < b.station; });
    QCOMPARE(describe(line_->finds), QStringLiteral("7 9600 0 KT4400R-007; 8 9600 0 KT4400R-008"));
}

void TstFinder::stopsWhenStopped() {
    startSim({});
    // 247 stations at 2400 baud keep the search busy long after the fourth progress report, so
    // stop() meets it still running. The rate also differs from the window's 9600, which makes its
    // return visible below.
    QVERIFY(line_->start(fullScan(1, 247, {2400})));
    QVERIFY(QTest::qWaitFor([this] { return line_->progresses.size() > 3; }, 5000));
    line_->finder.stop();
    // Compared without waiting: stop() must have reported the ending by the time it returns.
    QCOMPARE(line_->ending, std::optional(FindEnd::Stopped));
    QVERIFY(!line_->finder.running());
    QVERIFY(line_->comm.portOpen());
    QCOMPARE(line_->comm.baudRate(), 9600);
}

void TstFinder::stopsWhenPortIsClosed() {
    startSim({});
    QVERIFY(line_->start(fullScan(1, 247, {4800})));
    QVERIFY(QTest::qWaitFor([this] { return line_->progresses.size() > 3; }, 5000));
    // Closing the port under a running search must end it within this call, as the next check does
    // not wait.
    line_->comm.setPortOpen(false);
    QCOMPARE(line_->ending, std::optional(FindEnd::PortClosed));
    QVERIFY(!line_->comm.portOpen());
    // Opened again, the port is at the window's rate.
    QCOMPARE(line_->comm.settings(), QStringLiteral("9600,N,8,1"));
}

void TstFinder::stopsWhenLineGoesAway() {
    PtyPair pair;
    line_ = std::make_unique<FinderOnLine>(pair.slavePath());
    QVERIFY(line_->start(fullScan(1, 247)));
    QVERIFY(QTest::qWaitFor([this] { return line_->progresses.size() > 3; }, 5000));
    pair.hangUp();
    // The hang-up is noticed through the event loop, not within hangUp(), so this ending needs a
    // wait.
    QVERIFY(line_->waitForEnd(3000));
    QCOMPARE(*line_->ending, FindEnd::LineLost);
    QVERIFY(!line_->comm.portOpen());
    QCOMPARE(line_->comm.settings(), QStringLiteral("9600,N,8,1"));
}

void TstFinder::refusesClosedPort() {
    line_ = std::make_unique<FinderOnLine>(QStringLiteral("/dev/kt4400r-no-such-port"));
    QVERIFY(!line_->comm.portOpen());
    QVERIFY(!line_->start({}));
    // A refused start returns false and still reports an ending, so a caller watching for the
    // ending alone learns of it too.
    QCOMPARE(line_->ending, std::optional(FindEnd::NotOpen));
    QVERIFY(!line_->finder.running());
}

// The finder needs an event loop for its timing and port events but no window, so a core
// application is enough.
QTEST_GUILESS_MAIN(TstFinder)
#include "tst_finder.moc"
