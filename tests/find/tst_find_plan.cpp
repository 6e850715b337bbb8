// The search's requests, reply windows and the operator's ranges and rate lists.

#include "find/find_plan.h"
#include "modbus/hex_text.h"

#include <QTest>

using namespace kt::find;

// Checks the arithmetic and the parsing behind a search, with no port or event loop involved. The
// frames and reply lengths come first, then the windows built on those lengths, then the time and
// step counts built on the windows. The range and rate parsers are fed text as an operator would
// type it, and a refusal is an empty optional.
class TstFindPlan : public QObject {
    Q_OBJECT

private slots:
    void requestsAreTheToolsOwnFrames();
    void windowsFollowTheBaud_data();
    void windowsFollowTheBaud();
    void timeLeftCountsWhatIsNotDone();
    void stationRanges_data();
    void stationRanges();
    void baudLists_data();
    void baudLists();
};

void TstFindPlan::requestsAreTheToolsOwnFrames() {
    QCOMPARE(QString::fromLatin1(kt::requestText(addressReadFrame())),
             QStringLiteral("FA 03 00 00 00 01 91 81 "));
    QCOMPARE(QString::fromLatin1(kt::requestText(registerProbeFrame(1))),
             QStringLiteral("01 03 00 00 00 01 84 0A "));
    // Seventeen characters are six bytes in hex with the spaces between them, so the CRC is left
    // out of this comparison.
    QCOMPARE(QString::fromLatin1(kt::requestText(deviceInfoFrame(7))).left(17),
             QStringLiteral("07 26 00 00 00 05"));
    // Station, function, byte count, two data bytes and two of CRC make 7; with the 8 of the
    // request they are the 15 characters counted in the windows below.
    QCOMPARE(probeReplyLength(), std::size_t{7});
    QCOMPARE(deviceInfoReplyLength(), std::size_t{16});
}

void TstFindPlan::windowsFollowTheBaud_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("shortMs");
    QTest::addColumn<int>("normalMs");
    QTest::addColumn<int>("restMs");
    // 15 characters of 10 bits on the wire, plus 50 ms (short) or 100 ms (normal); the last 5
    // characters of a reply still arriving, plus 20 ms.
    QTest::newRow("2400") << 2400 << 113 << 163 << 41;
    QTest::newRow("9600") << 9600 << 66 << 116 << 26;
    QTest::newRow("38400") << 38400 << 54 << 104 << 22;
}

void TstFindPlan::windowsFollowTheBaud() {
    QFETCH(int, baud);
    QFETCH(int, shortMs);
    QFETCH(int, normalMs);
    QFETCH(int, restMs);
    QCOMPARE(shortWindow(baud, probeReplyLength()).count(), shortMs);
    QCOMPARE(normalWindow(baud, probeReplyLength()).count(), normalMs);
    QCOMPARE(restOfReplyWindow(baud, 5).count(), restMs);
}

void TstFindPlan::timeLeftCountsWhatIsNotDone() {
    FindPlan plan;
    plan.bauds = {9600, 19200};
    plan.stations = StationRange{1, 10};
    // Each station costs its short window and 1 ms more: 66 + 1 = 67 at 9600, 58 + 1 = 59 at
    // 19200.
    const auto at9600 = shortWindow(9600, 7).count() + 1;
    const auto at19200 = shortWindow(19200, 7).count() + 1;
    // The 5 ms are counted once, for the change of rate: 670 + 5 + 590 = 1265.
    QCOMPARE(timeLeft(plan, 0, 0).count(), 10 * at9600 + 5 + 10 * at19200);
    // Four stations are done at the first rate, so 402 + 5 + 590 = 997 remain.
    QCOMPARE(timeLeft(plan, 0, 4).count(), 6 * at9600 + 5 + 10 * at19200);
    QCOMPARE(timeLeft(plan, 1, 10).count(), 0);
    QCOMPARE(totalSteps(plan), 20);
    plan.stations.reset();
    // Without a station range each rate is a single step.
    QCOMPARE(totalSteps(plan), 2);
}

void TstFindPlan::stationRanges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first"); // 0: refused
    QTest::addColumn<int>("last");
    QTest::newRow("1-247") << "1-247" << 1 << 247;
    QTest::newRow("5-20") << " 5 - 20 " << 5 << 20;
    QTest::newRow("7") << "7" << 7 << 7;
    QTest::newRow("0-5") << "0-5" << 0 << 0;
    QTest::newRow("1-248") << "1-248" << 0 << 0;
    // A range the wrong way round is refused, not turned about.
    QTest::newRow("20-5") << "20-5" << 0 << 0;
    QTest::newRow("1-2-3") << "1-2-3" << 0 << 0;
    QTest::newRow("a-b") << "a-b" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TstFindPlan::stationRanges() {
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, last);
    const auto range = parseStationRange(text);
    // 0 can stand for a refusal because no accepted range starts below 1.
    QCOMPARE(range.has_value(), first != 0);
    if (range) {
        QCOMPARE(range->first, first);
        QCOMPARE(range->last, last);
    }
}

void TstFindPlan::baudLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parsed"); // empty: refused
    QTest::newRow("one") << "9600"
                         << "9600";
    // The order typed is the order kept; the rates are not sorted.
    QTest::newRow("two") << "19200,2400"
                         << "19200 2400";
    QTest::newRow("not offered") << "1200"
                                 << "";
    QTest::newRow("twice") << "9600,9600"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("word") << "fast"
                          << "";
}

void TstFindPlan::baudLists() {
    QFETCH(QString, text);
    QFETCH(QString, parsed);
    const auto bauds = parseBaudList(text);
    QStringList shown;
    // A refusal becomes an empty list here, so the loop needs no case of its own.
    for (const int baud : bauds.value_or(std::vector<int>{})) {
        shown << QString::number(baud);
    }
    // Checked apart from the text, since a refusal and an accepted but empty list would both join
    // to "".
    QCOMPARE(bauds.has_value(), !parsed.isEmpty());
    QCOMPARE(shown.join(u' '), parsed);
}

QTEST_GUILESS_MAIN(TstFindPlan)
#include "tst_find_plan.moc"
