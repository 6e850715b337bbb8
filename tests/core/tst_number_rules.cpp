// What the operator's number texts mean.
#include "core/number_rules.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace kt::rules;

// Table-driven checks of how number texts and values are read, rounded, narrowed to a byte and
// written back as decimals. Each slot ending in _data fills rows, and Qt Test runs the slot of the
// same name once per row, fetching the columns by name. The slots share no state, so a new case
// needs only a new row.
Q_DECLARE_METATYPE(std::optional<double>)

class TestNumberRules : public QObject {
    Q_OBJECT

private slots:
    // Rows that are not numeric carry 0.0 only to fill the column; the value is not compared for
    // them.
    void decidesWhatIsNumeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("integer") << "10" << true << 10.0;
        QTest::newRow("blanks around") << "  7 " << true << 7.0;
        QTest::newRow("plus sign") << "+3" << true << 3.0;
        QTest::newRow("minus zero") << "-0" << true << 0.0;
        QTest::newRow("decimal") << "-1.25" << true << -1.25;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("signed exponent") << "2.5E-1" << true << 0.25;
        // The largest double is about 1.8e308, so a well-formed text beyond it still counts as
        // numeric and becomes infinity instead of being refused.
        QTest::newRow("overflowing exponent") << "1e309" << true << inf;
        QTest::newRow("ten thousand digits") << QString(10000, u'9') << true << inf;
        QTest::newRow("negative overflow") << "-1e309" << true << -inf;
        // 0.001e312 equals 1e309. Neither the leading zeros nor the exponent alone decides the
        // overflow, only the two together.
        QTest::newRow("overflow after leading zeros") << "0.001e312" << true << inf;
        QTest::newRow("underflowing exponent") << "1e-400" << true << 0.0;
        // 900e-400 is 9e-398, far below the smallest positive double (about 4.9e-324), so it ends
        // as zero despite the large digits.
        QTest::newRow("underflow with large digits") << "900e-400" << true << 0.0;
        // The exponent fits no 64-bit integer, so it must not wrap or make the text invalid.
        QTest::newRow("exponent beyond 64 bits") << "1e99999999999999999999" << true << inf;
        QTest::newRow("negative exponent beyond 64 bits")
            << "1e-99999999999999999999" << true << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("comma") << "1,0" << false << 0.0;
        QTest::newRow("inner blank") << "1 0" << false << 0.0;
        QTest::newRow("two signs") << "+-1" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        // Unicode classes these characters as digits too; only the ASCII ones count here.
        QTest::newRow("full-width digits") << QStringLiteral("１２") << false << 0.0;
        QTest::newRow("control character") << QStringLiteral("1\t") << false << 0.0;
        // The length 3 is passed explicitly because the conversion would otherwise stop at the NUL
        // and yield a plain, numeric "1".
        QTest::newRow("nul inside") << QString::fromUtf16(u"1\u00002", 3) << false << 0.0;
        QTest::newRow("infinity word") << "inf" << false << 0.0;
    }
    // Both functions must agree on each text. The optional is dereferenced only for numeric rows,
    // since reading an empty one is undefined.
    void decidesWhatIsNumeric() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(isNumeric(text), numeric);
        const std::optional<double> parsed = numericValue(text);
        QCOMPARE(parsed.has_value(), numeric);
        if (numeric) {
            QCOMPARE(*parsed, value);
        }
    }

    // Floor goes towards minus infinity, not towards zero: -2.5 gives -3. The nearest value sends
    // ties to the even neighbour: 2.5 gives 2, while 3.5 gives 4.
    void roundsDownAndToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("nearest");
        QTest::newRow("2.5") << 2.5 << 2.0 << 2.0;
        QTest::newRow("3.5") << 3.5 << 3.0 << 4.0;
        QTest::newRow("-0.5") << -0.5 << -1.0 << 0.0;
        QTest::newRow("-2.5") << -2.5 << -3.0 << -2.0;
        QTest::newRow("-3.5") << -3.5 << -4.0 << -4.0;
        QTest::newRow("10.9") << 10.9 << 10.0 << 11.0;
        QTest::newRow("60000.6") << 60000.6 << 60000.0 << 60001.0;
        QTest::newRow("2.4") << 2.4 << 2.0 << 2.0;
    }
    void roundsDownAndToEven() {
        QFETCH(double, value);
        QFETCH(double, floor);
        QFETCH(double, nearest);
        QCOMPARE(floorOf(value), floor);
        QCOMPARE(nearestEven(value), nearest);
    }

    // Rounding comes before the range check: -0.5 rounds to 0 and is accepted, while 255.5 rounds
    // to 256 and is refused.
    void convertsToBytes_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("byte"); // -1: no byte
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("255") << 255.0 << 255;
        QTest::newRow("255.5 to even 256") << 255.5 << -1;
        QTest::newRow("254.5 to even 254") << 254.5 << 254;
        QTest::newRow("-0.5 to 0") << -0.5 << 0;
        QTest::newRow("-0.6") << -0.6 << -1;
        QTest::newRow("256") << 256.0 << -1;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << -1;
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << -1;
    }
    void convertsToBytes() {
        QFETCH(double, value);
        QFETCH(int, byte);
        const auto converted = byteConversion(value);
        // Widening to int keeps -1 distinct from the bytes 0 to 255, so an empty result cannot
        // pass for a real byte.
        QCOMPARE(converted ? int(*converted) : -1, byte);
    }

    // The text is the scaled integer divided by ten to the power of decimals: 2534 with 2 gives
    // 25.34.
    void writesExactDecimals_data() {
        QTest::addColumn<qint64>("scaled");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("25.34") << qint64(2534) << 2 << "25.34";
        // The whole part of -1/100 is 0 and carries no sign, so the minus has to come from the
        // scaled value itself.
        QTest::newRow("-0.01") << qint64(-1) << 2 << "-0.01";
        QTest::newRow("0.00") << qint64(0) << 2 << "0.00";
        QTest::newRow("-455.34") << qint64(-45534) << 2 << "-455.34";
        QTest::newRow("327.68") << qint64(32768) << 2 << "327.68";
        QTest::newRow("1.0000") << qint64(10000) << 4 << "1.0000";
        QTest::newRow("5.5536") << qint64(55536) << 4 << "5.5536";
        QTest::newRow("integer") << qint64(-1) << 0 << "-1";
        QTest::newRow("no grouping") << qint64(65534) << 0 << "65534";
        QTest::newRow("zero, no decimals") << qint64(0) << 0 << "0";
        // This value has no positive counterpart in 64 bits; negating it to get its digits would
        // overflow.
        QTest::newRow("smallest 64-bit")
            << std::numeric_limits<qint64>::min() << 4 << "-922337203685477.5808";
        // Nineteen digits are more than a double can hold exactly, so a detour through floating
        // point would fail here.
        QTest::newRow("largest 64-bit")
            << std::numeric_limits<qint64>::max() << 0 << "9223372036854775807";
    }
    void writesExactDecimals() {
        QFETCH(qint64, scaled);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(decimalText(scaled, decimals), text);
    }
};

// Runs without an application object, so the rules under test cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestNumberRules)
#include "tst_number_rules.moc"
