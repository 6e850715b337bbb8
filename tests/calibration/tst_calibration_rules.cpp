// The calibration's pure logic: settling, the comparison and its verdict, the proposed
// correction and its refusal, an error that grew, the command's station list and its CSV.

#include "calibration/calibration_csv.h"
#include "calibration/comparison_rules.h"
#include "calibration/settling.h"
#include "find/find_plan.h"

#include <QTest>

#include <vector>

using namespace kt::calibration;
using namespace std::chrono_literals;

// Checks the rules a calibration run applies, in roughly the order it needs them. Samples are
// judged settled, pairs become a comparison with a verdict, a correction is proposed or refused,
// and the as-left result is judged along with any growth of the error. The remaining tests cover
// the command's station list and the CSV lines written from a finished run. The rules are called
// directly on hand-built values, with small helpers supplying samples and comparisons, so no
// device or clock is involved.
Q_DECLARE_METATYPE(kt::calibration::Quantity)

namespace {

// Samples a second apart over ten seconds, from values.
std::vector<Sample> everySecond(const QList<double>& values) {
    // Times are in milliseconds and start at 0, so eleven values end at 10000 and span the
    // ten-second window exactly.
    std::vector<Sample> samples;
    for (qsizetype i = 0; i < values.size(); ++i) {
        samples.push_back({1000 * i, values[i]});
    }
    return samples;
}

QList<double> line(double from, double to, int count) {
    QList<double> values;
    for (int i = 0; i < count; ++i) {
        values << from + (to - from) * i / (count - 1);
    }
    return values;
}

// Fills only the error and the settled flag. Reading, reference and verdict keep their defaults,
// so this suits rules that judge from the error itself.
Comparison comparison(double error, bool settled = true) {
    Comparison c;
    c.error = error;
    c.settled = settled;
    return c;
}

} // namespace

class TstCalibrationRules : public QObject {
    Q_OBJECT

private slots:
    // Tolerance 0.5 over 10 s: spread <= 0.25 and |slope| x 10 s <= 0.125.
    void settles_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("settled");
        // Parentheses give eleven copies of 25.0; braces would make a list of the two values 11
        // and 25.
        QTest::newRow("steady") << QList<double>(11, 25.0) << true;
        QTest::newRow("noise within the spread, no trend")
            << QList<double>{25.1, 24.9, 25.1, 24.9, 25.1, 24.9, 25.1, 24.9, 25.1, 24.9, 25.0}
            << true;
        // The spread is exactly 0.25, a value doubles hold without rounding, so this row truly
        // tests that the limit itself is allowed.
        QTest::newRow("spread at its limit")
            << QList<double>{25.00, 25.25, 25.00, 25.25, 25.00, 25.25,
                             25.00, 25.25, 25.00, 25.25, 25.00}
            << true;
        QTest::newRow("spread beyond it") << QList<double>{25.00, 25.26, 25.00, 25.26, 25.00, 25.26,
                                                           25.00, 25.26, 25.00, 25.26, 25.00}
                                          << false;
        // 0.12 over the ten seconds stays just under the trend limit of 0.125.
        QTest::newRow("a slow drift") << line(25.0, 25.12, 11) << true;
        // The spread of 0.20 would pass on its own, but the trend of 0.20 over the window exceeds
        // 0.125. Both conditions must hold.
        QTest::newRow("a drift within the spread, beyond the trend")
            << line(25.0, 25.20, 11) << false;
        QTest::newRow("falling as fast") << line(25.20, 25.0, 11) << false;
        // One sample has no spread at all, yet it cannot show that the value holds over the
        // window.
        QTest::newRow("one sample") << QList<double>{25.0} << false;
    }
    void settles() {
        QFETCH(QList<double>, values);
        QFETCH(bool, settled);
        QCOMPARE(isSettled(everySecond(values), 0.5, 10s), settled);
    }

    // The slope is per second although the samples carry milliseconds: rising 1.0 over 10000 ms
    // must give 0.1, not 0.0001.
    void settlingFiguresOfALine() {
        const SettlingFigures figures = settlingFigures(everySecond(line(20.0, 21.0, 11)));
        QCOMPARE(figures.spread, 1.0);
        QVERIFY(qAbs(figures.slopePerSecond - 0.1) < 1e-12);
    }

    void compares_data() {
        QTest::addColumn<QList<double>>("readings");
        QTest::addColumn<QList<double>>("references");
        QTest::addColumn<double>("reading");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("error");
        QTest::addColumn<bool>("pass");
        QTest::newRow("steady offset") << QList<double>{25.30, 25.30} << QList<double>{25.00, 25.00}
                                       << 25.30 << 25.00 << 0.30 << true;
        // Each pair read in one cycle: the environment moving between cycles cancels.
        QTest::newRow("both moving together")
            << QList<double>{25.30, 25.40, 25.50} << QList<double>{25.00, 25.10, 25.20} << 25.40
            << 25.10 << 0.30 << true;
        // The error is reading minus reference, so an instrument reading low gives a negative
        // error, and its size is compared with the tolerance.
        QTest::newRow("beyond the tolerance")
            << QList<double>{24.40, 24.40} << QList<double>{25.00, 25.00} << 24.40 << 25.00 << -0.60
            << false;
        QTest::newRow("at the tolerance")
            << QList<double>{25.50} << QList<double>{25.00} << 25.50 << 25.00 << 0.50 << true;
    }
    void compares() {
        QFETCH(QList<double>, readings);
        QFETCH(QList<double>, references);
        QFETCH(double, reading);
        QFETCH(double, reference);
        QFETCH(double, error);
        QFETCH(bool, pass);
        std::vector<Pair> pairs;
        // The loop runs over the readings and indexes the references alongside, so both lists in a
        // row must be equally long.
        for (qsizetype i = 0; i < readings.size(); ++i) {
            pairs.push_back({readings[i], references[i]});
        }
        // Only the tolerance is given; acceptance and uncertainty sources keep their defaults.
        const Comparison c = compare(Quantity::Temperature, pairs, {0.5});
        // The means are sums of decimals that binary cannot hold exactly, hence a margin far below
        // the 0.01 step.
        QVERIFY(qAbs(c.reading - reading) < 1e-9);
        QVERIFY(qAbs(c.reference - reference) < 1e-9);
        QVERIFY2(qAbs(c.error - error) < 1e-9, qPrintable(QString::number(c.error)));
        QCOMPARE(c.verdict == Verdict::Pass, pass);
    }

    // No pairs, no figures: "无数据", never a comparison with 0.00, and no pass.
    void noPairsHaveNoData() {
        const Comparison none = compare(Quantity::Humidity, {}, {3.0});
        QCOMPARE(none.verdict, Verdict::NoData);
        ReadingResult reading;
        reading.quantity = Quantity::Humidity;
        // The as-found error of 0.20 lies well within the tolerance of 3.0, so the missing as-left
        // data alone must prevent a pass.
        reading.asFound = comparison(0.20);
        reading.asLeft = none;
        QCOMPARE(asLeftVerdict(reading, {3.0}), Verdict::NoData);
        CalibrationRun run;
        run.adjusted = false;
        InstrumentResult instrument;
        instrument.station = 2;
        instrument.answered = true;
        ReadingResult lost;
        lost.quantity = Quantity::Humidity;
        lost.asFound = none;
        instrument.readings.push_back(lost);
        run.instruments = {instrument};
        // The verdict column says no-data and the figures stay blank, so a reader cannot take them
        // for a measured zero. The 0.00 after it is the correction before, which does not depend
        // on the pairs.
        QCOMPARE(calibrationCsvLines(run), QStringList{"2,,humidity,,,,no-data,0.00,,,,,,,"});
    }

    void decidesAtTheResolution_data() {
        QTest::addColumn<Quantity>("quantity");
        QTest::addColumn<double>("error");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("pass");
        QTest::newRow("0.50 of 0.5") << Quantity::Temperature << 0.50 << 0.5 << true;
        QTest::newRow("-0.50 of 0.5") << Quantity::Temperature << -0.50 << 0.5 << true;
        // The error is rounded to the displayed step before it is compared. 0.504 becomes 0.50 and
        // passes, so the verdict agrees with the figure the user sees.
        QTest::newRow("0.504 shows as 0.50") << Quantity::Temperature << 0.504 << 0.5 << true;
        QTest::newRow("0.51 of 0.5") << Quantity::Temperature << 0.51 << 0.5 << false;
        QTest::newRow("3.01 %Rh of 3") << Quantity::Humidity << 3.01 << 3.0 << false;
        QTest::newRow("10 Lux of 10") << Quantity::Illuminance << 10.0 << 10.0 << true;
        // For illuminance the step is one whole Lux, and the negative sign also checks that the
        // size of the error is what counts.
        QTest::newRow("11 Lux of 10") << Quantity::Illuminance << -11.0 << 10.0 << false;
        QTest::newRow("1.00 % of 1") << Quantity::Moisture << 1.0 << 1.0 << true;
    }
    void decidesAtTheResolution() {
        QFETCH(Quantity, quantity);
        QFETCH(double, error);
        QFETCH(double, tolerance);
        QFETCH(bool, pass);
        // Zero uncertainty and simple acceptance remove the guard, leaving rounding and tolerance
        // as the only influences.
        QCOMPARE(decide(quantity, error, tolerance, 0.0, Acceptance::Simple) == Verdict::Pass,
                 pass);
    }

    // new = present + (reference - reading), at the row's resolution, within the window's range.
    void proposesCorrections_data() {
        QTest::addColumn<Quantity>("quantity");
        QTest::addColumn<double>("present");
        QTest::addColumn<double>("error");
        QTest::addColumn<QString>("proposed"); // "" when refused
        QTest::addColumn<QString>("refusal");  // a part of the reason
        QTest::newRow("reads high") << Quantity::Temperature << 0.0 << 0.30 << "-0.30"
                                    << "";
        // The new correction builds on the present one: 1.20 + 0.456 = 1.656, rounded to 1.66.
        QTest::newRow("on top of a correction") << Quantity::Humidity << 1.20 << -0.456 << "1.66"
                                                << "";
        // 5 - 12.4 = -7.4, rounded to the whole Lux step as -7.
        QTest::newRow("whole Lux") << Quantity::Illuminance << 5.0 << 12.4 << "-7"
                                   << "";
        // 9.50 + 0.50 lands exactly on 10.00, which is still allowed.
        QTest::newRow("at the range's end") << Quantity::Moisture << 9.50 << -0.50 << "10.00"
                                            << "";
        // 9.80 + 0.50 = 10.30 is refused and not cut back to 10.00, since a limited correction
        // would leave part of the error in place.
        QTest::newRow("beyond the range") << Quantity::Temperature << 9.80 << -0.50 << ""
                                          << "10.30 超出范围（值范围为：-10.00到10.00）";
        QTest::newRow("beyond the Lux range") << Quantity::Illuminance << -995.0 << 10.0 << ""
                                              << "-1005 超出范围（值范围为：-1000到1000）";
    }
    void proposesCorrections() {
        QFETCH(Quantity, quantity);
        QFETCH(double, present);
        QFETCH(double, error);
        QFETCH(QString, proposed);
        QFETCH(QString, refusal);
        const Proposal proposal = proposeCorrection(quantity, present, comparison(error));
        // The value is absent when the proposal is refused, so it is tested before being
        // dereferenced. Comparing formatted text checks the rounding and the number of decimals
        // together.
        QCOMPARE(proposal.value ? valueText(quantity, *proposal.value) : QString(), proposed);
        QVERIFY2(refusal.isEmpty() ? proposal.refusal.isEmpty()
                                   : proposal.refusal.contains(refusal),
                 qPrintable(proposal.refusal));
    }

    void noticesAnErrorThatGrew_data() {
        QTest::addColumn<double>("found");
        QTest::addColumn<double>("left");
        QTest::addColumn<bool>("grew");
        QTest::newRow("brought to zero") << 0.30 << 0.00 << false;
        // An instrument reading 0.30 high that gets its correction with the wrong sign ends up
        // 0.60 high, which is the case this rule is there to notice.
        QTest::newRow("doubled: applied the other way") << 0.30 << 0.60 << true;
        QTest::newRow("doubled, negative") << -0.30 << -0.60 << true;
        // Only sizes are compared: crossing zero to -0.29 is still smaller than 0.30.
        QTest::newRow("crossed over, smaller") << 0.30 << -0.29 << false;
        // Growth by a single 0.01 step is tolerated as change in the last digit; the next row
        // grows by two steps and is reported.
        QTest::newRow("one step more: the last digit") << 0.30 << 0.31 << false;
        QTest::newRow("two steps more") << 0.30 << -0.32 << true;
    }
    void noticesAnErrorThatGrew() {
        QFETCH(double, found);
        QFETCH(double, left);
        QFETCH(bool, grew);
        QCOMPARE(errorGrew(Quantity::Temperature, comparison(found), comparison(left)), grew);
    }

    void decidesAsLeft_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("grew");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<QString>("note");
        QTest::newRow("corrected") << 0.01 << true << true << false << true << true << "";
        // With no correction written there is nothing to confirm, so the false in the confirmed
        // column must not cost the pass.
        QTest::newRow("nothing to write") << 0.10 << false << false << false << true << true << "";
        // An error that is simply too large fails without a note, because the figures already
        // explain it.
        QTest::newRow("still beyond") << 0.60 << true << true << false << true << false << "";
        // 0.40 is within the tolerance of 0.5, but an error that grew after a correction fails
        // regardless.
        QTest::newRow("grew") << 0.40 << true << true << true << true << false << "误差变大";
        QTest::newRow("not confirmed")
            << 0.01 << true << false << false << true << false << "未确认";
        QTest::newRow("not settled") << 0.01 << true << true << false << false << false << "未稳定";
    }
    void decidesAsLeft() {
        QFETCH(double, left);
        QFETCH(bool, written);
        QFETCH(bool, confirmed);
        QFETCH(bool, grew);
        QFETCH(bool, settled);
        QFETCH(bool, pass);
        QFETCH(QString, note);
        ReadingResult result;
        result.asFound = comparison(0.20);
        result.asLeft = comparison(left, settled);
        // The written value is left unset when nothing was written, and that absence is what sets
        // this case apart from an unconfirmed write.
        if (written) {
            result.correction.written = -0.20;
            result.correction.confirmed = confirmed;
            result.correction.refusal =
                confirmed ? QString() : QStringLiteral("写入 -0.20 后读回未确认");
        }
        // The flag is set by hand, so a row can combine it with errors that would not produce it:
        // the verdict relies on the stored flag and does not work it out again.
        result.errorGrew = grew;
        QCOMPARE(asLeftVerdict(result, {0.5}) == Verdict::Pass, pass);
        const QString notes = readingNotes(result).join(u'\n');
        // A row without an expected note demands that there are no notes at all, so a stray remark
        // on a good result fails the test.
        QVERIFY2(note.isEmpty() ? notes.isEmpty() : notes.contains(note), qPrintable(notes));
    }

    void parsesStationLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("stations"); // empty: refused
        QTest::newRow("one") << "7" << QList<int>{7};
        QTest::newRow("list and range") << "1,3,5-7" << QList<int>{1, 3, 5, 6, 7};
        // The stations keep the order typed and are not sorted, so the caller decides the order.
        QTest::newRow("in the order given") << "9, 2" << QList<int>{9, 2};
        QTest::newRow("twice") << "1,1" << QList<int>{};
        // Duplicates are checked after ranges are expanded: 1-3 and 3-4 both contain station 3,
        // and the whole list is refused.
        QTest::newRow("overlapping ranges") << "1-3,3-4" << QList<int>{};
        QTest::newRow("empty part") << "1,,2" << QList<int>{};
        QTest::newRow("station 0") << "0,1" << QList<int>{};
        QTest::newRow("beyond 247") << "248" << QList<int>{};
        QTest::newRow("backwards") << "5-3" << QList<int>{};
        QTest::newRow("nothing") << "" << QList<int>{};
    }
    void parsesStationLists() {
        QFETCH(QString, text);
        QFETCH(QList<int>, stations);
        const auto parsed = kt::find::parseStationList(text);
        // An empty list stands for a refusal, so a row cannot tell a refused text from one that is
        // accepted but names no stations.
        QCOMPARE(parsed ? QList<int>(parsed->begin(), parsed->end()) : QList<int>{}, stations);
    }

    void writesCsvLines_data() {
        QTest::addColumn<bool>("adjusted");
        QTest::addColumn<QStringList>("lines");
        // A station that did not answer still gets one line per quantity with a fail verdict and
        // blank figures, so it cannot vanish from the export. After an adjustment the as-left
        // verdict is fail too; in an as-found run that column stays blank.
        QTest::newRow("adjusted") << true
                                  << QStringList{
                                         "2,KT4400R-002,temperature,25.00,25.30,0.30,pass,0.00,"
                                         "-0.30,25.01,0.01,pass,25.00,0.05,0.03",
                                         "5,,temperature,,,,fail,,,,,fail,,,",
                                         "5,,humidity,,,,fail,,,,,fail,,,",
                                         "5,,illuminance,,,,fail,,,,,fail,,,",
                                         "5,,moisture,,,,fail,,,,,fail,,,",
                                     };
        QTest::newRow("as found only") << false
                                       << QStringList{
                                              "2,KT4400R-002,temperature,25.00,25.30,0.30,pass,"
                                              "0.00,,,,,,0.05,",
                                              "5,,temperature,,,,fail,,,,,,,,",
                                              "5,,humidity,,,,fail,,,,,,,,",
                                              "5,,illuminance,,,,fail,,,,,,,,",
                                              "5,,moisture,,,,fail,,,,,,,,",
                                          };
    }
    void writesCsvLines() {
        QFETCH(bool, adjusted);
        QFETCH(QStringList, lines);
        CalibrationRun run;
        run.adjusted = adjusted;
        InstrumentResult answered;
        answered.station = 2;
        answered.deviceInfo = QStringLiteral("KT4400R-002");
        answered.answered = true;
        ReadingResult reading;
        // A Comparison is filled with the reference first and the reading second, the reverse of a
        // Pair. Swapped, 25.00 and 25.30 would contradict the error of +0.30.
        reading.asFound = {25.00, 25.30, 0.30, Verdict::Pass};
        reading.asFound.uncertainty.expanded = 0.05;
        if (adjusted) {
            reading.correction.written = -0.30;
            reading.correctionAfter = -0.30;
            // These have more decimals than are shown, so the CSV must round them: 25.011 becomes
            // 25.01, 0.008 becomes 0.01 and the reference 25.003 becomes 25.00.
            reading.asLeft = Comparison{25.003, 25.011, 0.008, Verdict::Pass};
            reading.asLeft->uncertainty.expanded = 0.03;
        }
        answered.readings.push_back(reading);
        // Answered stays false and no readings are added, so the lines for station 5 come from the
        // list of quantities and not from stored results.
        InstrumentResult silent;
        silent.station = 5;
        run.instruments = {answered, silent};
        // The header is compared as a whole because lines are matched to it by position. A column
        // added or moved there needs the same change in the lines above, including their trailing
        // blank fields.
        QCOMPARE(calibrationCsvHeader(),
                 QStringLiteral("station,device_info,reading,reference,as_found,as_found_error,"
                                "as_found_verdict,correction_before,correction_after,as_left,"
                                "as_left_error,as_left_verdict,as_left_reference,as_found_u,"
                                "as_left_u"));
        QCOMPARE(calibrationCsvLines(run), lines);
    }
};

QTEST_GUILESS_MAIN(TstCalibrationRules)
#include "tst_calibration_rules.moc"
