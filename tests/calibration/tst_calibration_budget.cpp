// The measurement uncertainty of a comparison and the decisions on it, the reference standard's
// file, the instruments' serial numbers and whether a run's results are traceable.

#include "calibration/comparison_rules.h"
#include "calibration/instrument_serials.h"
#include "calibration/standard_file.h"
#include "calibration/traceability.h"
#include "calibration/uncertainty_budget.h"

#include <QTest>

#include <cmath>

using namespace kt::calibration;

// Checks the path from paired readings to a reported result: standard deviations and reference
// figures become an uncertainty, the uncertainty sets the guard around the tolerance, and the
// verdicts of the readings combine into one for the instrument. Further tests cover where the
// reference's uncertainty comes from, how the standard's text is read and saved, how serial lists
// are parsed, and which gaps make a run untraceable. Tables with many cases sit in a slot ending
// in _data that runs before its test. The tests share only constants and a freshly built standard,
// so they can run in any order. The metatype declarations let the enums travel through table
// columns.
Q_DECLARE_METATYPE(kt::calibration::Quantity)
Q_DECLARE_METATYPE(kt::calibration::Verdict)
Q_DECLARE_METATYPE(kt::calibration::Acceptance)

namespace {

// Absolute margin for computed doubles. The expected figures in the tables are rounded by hand, so
// they must carry enough digits to lie this close: the "every term" row gives 0.138864 where the
// sum yields about 0.1388644.
constexpr double kClose = 1e-6;

// Returns a standard with name, numbers, due date and uncertainty filled in. Each call builds a
// new object, so a test may clear one field and see the effect of that field alone.
ReferenceStandard enteredStandard() {
    ReferenceStandard standard;
    standard.name = QStringLiteral("温湿度标准器 HMT-330");
    standard.serialNumber = QStringLiteral("S-1029");
    standard.certificateNumber = QStringLiteral("JJ-2026-0815");
    // Setting the date here does not set pastDue. Tests that depend on the flag set it themselves
    // or get it from the parser.
    standard.dueDate = QDate(2027, 12, 15);
    // One expanded uncertainty per quantity, by position. Humidity is at index 1, so 1.5 is the
    // figure the humidity test expects back.
    standard.uncertainty = PerQuantity{0.10, 1.5, 8.0, 0.3};
    return standard;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name plus
// _data. Renaming one of a pair without the other leaves the test without its rows.
class TstCalibrationBudget : public QObject {
    Q_OBJECT

private slots:
    // Known standard deviations of the paired differences, reference uncertainties and chamber
    // figures give known standard uncertainties and a known U, rounded up at the step.
    void budgets_data() {
        // The column order must match the order of the << values in the rows, and each QFETCH
        // below must repeat the column's name and exact type.
        QTest::addColumn<Quantity>("quantity");
        QTest::addColumn<double>("deviation");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<double>("referenceU");
        QTest::addColumn<double>("referenceK");
        QTest::addColumn<double>("nonUniformity");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("combined");
        QTest::addColumn<double>("expanded");
        // The two resolutions alone: 2 x sqrt(2) x 0.01 / sqrt(12) = 0.0082, up to 0.01.
        QTest::newRow("resolutions alone")
            << Quantity::Temperature << 0.0 << 10 << 0.0 << 2.0 << 0.0 << 0.0 << 0.0040825 << 0.01;
        // 0.05 / sqrt(25), 0.10 / 2, 0.2 / sqrt(3), 0.1 / sqrt(3) and the two steps:
        // u_c = sqrt(0.0001 + 0.0025 + 0.0000167 + 0.0133333 + 0.0033333) = 0.138864.
        QTest::newRow("every term")
            << Quantity::Temperature << 0.05 << 25 << 0.10 << 2.0 << 0.2 << 0.1 << 0.138864 << 0.28;
        // 3 / sqrt(9) = 1, 4 / 2 = 2, two steps of 1 Lux: sqrt(5.16667) = 2.27303, U 4.55 -> 5.
        QTest::newRow("illuminance in whole Lux")
            << Quantity::Illuminance << 3.0 << 9 << 4.0 << 2.0 << 0.0 << 0.0 << 2.273030 << 5.0;
        // A reference stated with k = 1 counts whole; one pair gives no repeatability.
        QTest::newRow("k = 1, one pair")
            << Quantity::Humidity << 0.7 << 1 << 0.30 << 1.0 << 0.0 << 0.0 << 0.300028 << 0.61;
    }
    // Expanded uncertainty is twice the combined one, rounded up rather than to nearest. For the
    // humidity row 2 x 0.300028 = 0.600056, which becomes 0.61 and not 0.60.
    void budgets() {
        QFETCH(Quantity, quantity);
        QFETCH(double, deviation);
        QFETCH(int, pairs);
        QFETCH(double, referenceU);
        QFETCH(double, referenceK);
        QFETCH(double, nonUniformity);
        QFETCH(double, stability);
        QFETCH(double, combined);
        QFETCH(double, expanded);
        // The braces fill the sources by position: reference U, its k, non-uniformity, stability.
        // All four are doubles, so swapped values would still compile; U 0.10 with k 2 contributes
        // 0.05, while the reverse would contribute 20.
        const UncertaintyBudget budget = uncertaintyBudget(
            quantity, deviation, pairs, {referenceU, referenceK, nonUniformity, stability});
        // QCOMPARE on doubles allows only a tiny relative difference, which the rounded table
        // values would miss. The message prints the computed figure with the digits needed to
        // correct a row.
        QVERIFY2(std::abs(budget.combined - combined) < kClose,
                 qPrintable(QString::number(budget.combined, 'f', 7)));
        QVERIFY2(std::abs(budget.expanded - expanded) < kClose,
                 qPrintable(QString::number(budget.expanded, 'f', 7)));
        // The count is reported as given, even for the single pair that contributes no
        // repeatability.
        QCOMPARE(budget.pairs, pairs);
    }

    // The repeatability is the paired differences' sample standard deviation over sqrt(n):
    // differences 0.1, -0.1, 0.1, -0.1 have s = 0.11547 and s / 2 = 0.057735.
    void comparesWithTheRepeatabilityOfThePairs() {
        // Each pair holds the instrument's reading first and the reference second.
        const std::vector<Pair> pairs{{25.1, 25.0}, {24.9, 25.0}, {25.1, 25.0}, {24.9, 25.0}};
        // The empty braces leave out reference and chamber figures, so only repeatability and the
        // two resolutions remain: sqrt(0.0033333 + 0.0000167) = 0.05788, doubled to 0.1158 and
        // rounded up to 0.12.
        const Comparison c = compare(Quantity::Temperature, pairs, {0.5, Acceptance::Simple, {}});
        // The differences cancel in the mean, yet their scatter still counts in the uncertainty
        // checked next.
        QVERIFY(std::abs(c.error) < kClose);
        QVERIFY2(std::abs(c.uncertainty.repeatability - 0.0577350) < kClose,
                 qPrintable(QString::number(c.uncertainty.repeatability, 'f', 7)));
        QCOMPARE(c.uncertainty.pairs, 4);
        QVERIFY(std::abs(c.uncertainty.expanded - 0.12) < kClose);
    }

    // Tolerance 0.5 ℃ and U 0.10 ℃: the guarded limits are 0.40 and 0.60.
    void decides_data() {
        QTest::addColumn<Acceptance>("acceptance");
        QTest::addColumn<double>("error");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<double>("expanded");
        QTest::addColumn<Verdict>("verdict");
        // Guarded acceptance splits the size of the error into four zones with edges at tolerance
        // - U, tolerance and tolerance + U. Each edge belongs to the milder zone, and negative
        // errors are judged by their size.
        const auto guarded = Acceptance::Guarded;
        QTest::newRow("guarded, inside the guard")
            << guarded << 0.39 << 0.5 << 0.1 << Verdict::Pass;
        QTest::newRow("guarded, at tolerance - U")
            << guarded << -0.40 << 0.5 << 0.1 << Verdict::Pass;
        QTest::newRow("guarded, just beyond tolerance - U")
            << guarded << 0.41 << 0.5 << 0.1 << Verdict::ConditionalPass;
        QTest::newRow("guarded, at the tolerance")
            << guarded << -0.50 << 0.5 << 0.1 << Verdict::ConditionalPass;
        QTest::newRow("guarded, just beyond the tolerance")
            << guarded << 0.51 << 0.5 << 0.1 << Verdict::ConditionalFail;
        QTest::newRow("guarded, at tolerance + U")
            << guarded << 0.60 << 0.5 << 0.1 << Verdict::ConditionalFail;
        QTest::newRow("guarded, beyond tolerance + U")
            << guarded << -0.61 << 0.5 << 0.1 << Verdict::Fail;
        // Here tolerance - U is 0.5 - 0.6 = -0.1. No error has a size below zero, so even a
        // perfect 0.0 earns a conditional pass at best.
        QTest::newRow("guarded, U beyond the tolerance: no plain pass")
            << guarded << 0.0 << 0.5 << 0.6 << Verdict::ConditionalPass;
        // With U 0 the three edges fall together at 0.5, leaving no room for a conditional
        // verdict.
        QTest::newRow("guarded, U 0 is simple acceptance")
            << guarded << 0.50 << 0.5 << 0.0 << Verdict::Pass;
        QTest::newRow("simple, at the tolerance whatever U")
            << Acceptance::Simple << 0.50 << 0.5 << 0.3 << Verdict::Pass;
        QTest::newRow("simple, beyond it")
            << Acceptance::Simple << 0.51 << 0.5 << 0.0 << Verdict::Fail;
    }
    void decides() {
        QFETCH(Acceptance, acceptance);
        QFETCH(double, error);
        QFETCH(double, tolerance);
        QFETCH(double, expanded);
        QFETCH(Verdict, verdict);
        // Error, tolerance and expanded uncertainty are neighbouring doubles, so the compiler
        // would not notice if two of them changed places.
        QCOMPARE(decide(Quantity::Temperature, error, tolerance, expanded, acceptance), verdict);
    }

    // An instrument's verdict is its worst reading's.
    void theWorstReadingDecides() {
        InstrumentResult instrument;
        // Must be set before the readings can matter: an instrument that did not answer fails
        // whatever its readings say, as the end of this test shows.
        instrument.answered = true;
        for (const Quantity quantity : kQuantities) {
            ReadingResult reading;
            reading.quantity = quantity;
            reading.asFound.verdict = Verdict::Pass;
            instrument.readings.push_back(reading);
        }
        QCOMPARE(overallVerdict(instrument, false), Verdict::Pass);
        // The verdicts are worsened step by step on the same object, without resetting earlier
        // ones. Each check therefore also shows that the newer, worse verdict outranks those
        // already present.
        instrument.readings[1].asFound.verdict = Verdict::ConditionalPass;
        QCOMPARE(overallVerdict(instrument, false), Verdict::ConditionalPass);
        instrument.readings[3].asFound.verdict = Verdict::ConditionalFail;
        QCOMPARE(overallVerdict(instrument, false), Verdict::ConditionalFail);
        // The second argument selects the as-left verdicts. These readings hold as-found
        // comparisons only, and a missing as-left result counts as a failure instead of falling
        // back to as found.
        QCOMPARE(overallVerdict(instrument, true), Verdict::Fail); // nothing as left
        instrument.answered = false;
        QCOMPARE(overallVerdict(instrument, false), Verdict::Fail);
        QCOMPARE(QString::fromLatin1(csvWord(Verdict::ConditionalPass)), u"conditional-pass");
        QCOMPARE(QString::fromLatin1(csvWord(Verdict::ConditionalFail)), u"conditional-fail");
    }

    // The reference's U per quantity: the typed standard's with its k, or the reference
    // station's own calibration's with k = 2, nothing without one.
    void takesTheReferencesUncertainty() {
        // A default Reference names no station, which selects the typed standard as the source.
        Reference typed;
        ReferenceStandard standard = enteredStandard();
        // Set apart from the usual 2 so that a result using the fixed factor in place of the
        // standard's own would fail the check below.
        standard.coverageFactor = 3.0;
        ChamberFigures chamber;
        chamber.nonUniformity[1] = 0.8;
        UncertaintySources sources =
            uncertaintySources(Quantity::Humidity, typed, standard, chamber);
        QCOMPARE(sources.referenceExpanded, 1.5);
        QCOMPARE(sources.referenceCoverage, 3.0);
        QCOMPARE(sources.chamberNonUniformity, 0.8);
        Reference station;
        // Naming a station switches the source. The typed standard is still passed in with its
        // 1.5, but must not stand in for the station's missing calibration, so the expected U is
        // 0.0.
        station.station = 9;
        sources = uncertaintySources(Quantity::Humidity, station, standard, chamber);
        QCOMPARE(sources.referenceExpanded, 0.0);
        station.stationCalibration = ReferenceCalibration{
            QStringLiteral("KT-2027-000001"), QDate(2027, 1, 4), PerQuantity{0.02, 0.9, 2.0, 0.05}};
        sources = uncertaintySources(Quantity::Humidity, station, standard, chamber);
        QCOMPARE(sources.referenceExpanded, 0.9);
        // The factor now comes from the constant and no longer from the standard, which still
        // carries 3.0.
        QCOMPARE(sources.referenceCoverage, kCoverageFactor);
    }

    // Covers the file's layout freedoms at once: a comment line, a blank line, and optional spaces
    // around keys, equals signs and values. The date passed in acts as today; it lies after the
    // due date, so the file is accepted but flagged as past due.
    void readsTheStandardsFile() {
        const auto parsed = parseStandardText(QStringLiteral("# the chamber's reference\n"
                                                             "name = 温湿度标准器 HMT-330\n"
                                                             "serial=S-1029\n"
                                                             "  certificate =  JJ-2026-0815 \n"
                                                             "\n"
                                                             "due = 2027-12-15\n"
                                                             "uncertainty = 0.10, 1.5, 8, 0.3\n"
                                                             "k = 2\n"),
                                              QDate(2028, 1, 1));
        // The parser returns either a standard or the reason for refusing. The message tests the
        // pointer again so that it cannot dereference null when there is no reason.
        const QString* why = std::get_if<QString>(&parsed);
        QVERIFY2(why == nullptr, qPrintable(why ? *why : QString()));
        // std::get throws if the variant holds the reason instead, so it has to follow the check
        // above, which leaves the test on failure.
        const auto& standard = std::get<ReferenceStandard>(parsed);
        QCOMPARE(standard.name, QStringLiteral("温湿度标准器 HMT-330"));
        QCOMPARE(standard.serialNumber, QStringLiteral("S-1029"));
        QCOMPARE(standard.certificateNumber, QStringLiteral("JJ-2026-0815"));
        QCOMPARE(standard.dueDate, QDate(2027, 12, 15));
        QVERIFY(standard.pastDue);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QVERIFY(standard.uncertainty == (PerQuantity{0.10, 1.5, 8.0, 0.3}));
        QCOMPARE(standard.coverageFactor, 2.0);
        // What the tab saves reads back the same.
        const auto again = parseStandardText(standardText(standard), QDate(2027, 1, 1));
        QVERIFY(std::holds_alternative<ReferenceStandard>(again));
        const auto& read = std::get<ReferenceStandard>(again);
        QCOMPARE(read.name, standard.name);
        QCOMPARE(read.dueDate, standard.dueDate);
        // The same due date read with an earlier today gives the opposite flag, so being past due
        // is worked out at reading time and not carried over from the saved standard.
        QVERIFY(!read.pastDue);
        QVERIFY(read.uncertainty == standard.uncertainty);
    }

    void refusesAWrongStandardsFile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // The first line is valid, so the reason has to name the line at fault, counted from 1,
        // and not simply the start of the text.
        QTest::newRow("unknown key")
            << QStringLiteral("name = A\nserail = 1\n") << QStringLiteral("line 2");
        QTest::newRow("no equals sign") << QStringLiteral("name A\n") << QStringLiteral("line 1");
        QTest::newRow("a date not YYYY-MM-DD")
            << QStringLiteral("due = 15.12.2027\n") << QStringLiteral("line 1");
        QTest::newRow("three uncertainties")
            << QStringLiteral("uncertainty = 0.1,1,8\n") << QStringLiteral("line 1");
        // U is divided by k to get a standard uncertainty, so zero cannot be accepted.
        QTest::newRow("k zero") << QStringLiteral("k = 0\n") << QStringLiteral("line 1");
    }
    void refusesAWrongStandardsFile() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        const auto parsed = parseStandardText(text, QDate(2027, 1, 1));
        const QString* why = std::get_if<QString>(&parsed);
        QVERIFY(why != nullptr);
        // Compares only the start of the reason, leaving the rest of its wording free to change.
        QVERIFY2(why->startsWith(line), qPrintable(*why));
    }

    void parsesSerials_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("serials"); // "station=serial", none when refused
        QTest::newRow("two") << "1=A1,2=A2" << QStringList{"1=A1", "2=A2"};
        QTest::newRow("spaces around") << " 3 = KT-0042 " << QStringList{"3=KT-0042"};
        // One bad entry refuses the whole list: the valid 1=A1 is not kept when station 1 appears
        // again.
        QTest::newRow("a station twice") << "1=A1,1=B1" << QStringList{};
        QTest::newRow("no serial") << "1=" << QStringList{};
        QTest::newRow("no station") << "A1" << QStringList{};
        QTest::newRow("station 0") << "0=A1" << QStringList{};
        QTest::newRow("station 248") << "248=A1" << QStringList{};
    }
    void parsesSerials() {
        QFETCH(QString, text);
        QFETCH(QStringList, serials);
        const auto parsed = parseSerials(text);
        QStringList found;
        // A refused list becomes an empty map, which matches the empty expectation in the table.
        // The map yields its entries by ascending station, so expected lists must be in that
        // order.
        for (const auto& [station, serial] : parsed.value_or(std::map<int, QString>{})) {
            found << QStringLiteral("%1=%2").arg(station).arg(serial);
        }
        QCOMPARE(found, serials);
    }

    void tracesTheResults_data() {
        QTest::addColumn<bool>("station");
        // Has two meanings depending on the station column: for a station, whether it has a
        // calibration; for a typed standard, whether it is still within its due date.
        QTest::addColumn<bool>("calibrated"); // the station's own calibration, or the standard
        QTest::addColumn<QString>("missing"); // the standard's field left out
        QTest::addColumn<QStringList>("gaps");
        QTest::newRow("station with a valid calibration") << true << true << "" << QStringList{};
        QTest::newRow("station without one")
            << true << false << "" << QStringList{"参考仪表无有效校准，结果不可溯源"};
        QTest::newRow("standard entered whole") << false << true << "" << QStringList{};
        QTest::newRow("standard past due")
            << false << false << "" << QStringList{"标准器已过有效期"};
        QTest::newRow("standard without U")
            << false << true << "uncertainty" << QStringList{"未填写标准器不确定度"};
        QTest::newRow("standard without serial")
            << false << true << "serial" << QStringList{"未填写标准器编号"};
        QTest::newRow("standard without due date")
            << false << true << "due" << QStringList{"未填写标准器有效期"};
    }
    void tracesTheResults() {
        QFETCH(bool, station);
        QFETCH(bool, calibrated);
        QFETCH(QString, missing);
        QFETCH(QStringList, gaps);
        CalibrationRun run;
        // Station rows get the complete standard as well. The row without a station calibration
        // still expects a gap, so a good typed standard does not cover for it.
        run.standard = enteredStandard();
        if (station) {
            run.reference.station = 9;
            if (calibrated) {
                // An empty calibration is enough, because the expected result depends on one being
                // present and not on its fields.
                run.reference.stationCalibration = ReferenceCalibration{};
            }
        } else {
            run.standard.pastDue = !calibrated;
        }
        if (missing == u"uncertainty") {
            // Resetting makes the uncertainty absent, which is a different state from four zeros.
            run.standard.uncertainty.reset();
        } else if (missing == u"serial") {
            run.standard.serialNumber.clear();
        } else if (missing == u"due") {
            // A default QDate is null. The past-due flag stays false in this row, so the missing
            // date is the one gap expected.
            run.standard.dueDate = QDate();
        }
        QCOMPARE(traceabilityOf(run).gaps, gaps);
    }

    // Both ends of the interval count as valid, and its length is in calendar months: 12 months
    // from 5 January 2026 include 5 January 2027 but not the 6th.
    void holdsWithinTheInterval() {
        const QDate calibrated(2026, 1, 5);
        QVERIFY(withinInterval(calibrated, 12, QDate(2027, 1, 5)));
        QVERIFY(!withinInterval(calibrated, 12, QDate(2027, 1, 6)));
        QVERIFY(withinInterval(calibrated, 6, QDate(2026, 7, 5)));
        // A day before the calibration is outside too, so a calibration dated in the future does
        // not count.
        QVERIFY(!withinInterval(calibrated, 12, QDate(2026, 1, 4)));
        // A null date stands for no calibration and gives false.
        QVERIFY(!withinInterval(QDate(), 12, QDate(2026, 1, 4)));
    }
};

// Runs the tests with a QCoreApplication, without a display. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstCalibrationBudget)
#include "tst_calibration_budget.moc"
