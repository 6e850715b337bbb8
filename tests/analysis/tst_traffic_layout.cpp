// How the traffic tab fits its width: the columns' widths, and the counts in lines.
#include "analysis/traffic_layout.h"

#include <QTest>

#include <numeric>

using kt::traffic::ColumnSpan;
using Spans = std::vector<ColumnSpan>;
using Widths = std::vector<int>;

// Checks two layout functions with plain numbers, without a window. Each _data method fills a
// table of cases, and the method of the same name runs once per row. The column cases compare
// exact widths and then their sum. The line cases count characters instead of pixels, so no font
// affects the result.
Q_DECLARE_METATYPE(Spans)
Q_DECLARE_METATYPE(Widths)

class TestTrafficLayout : public QObject {
    Q_OBJECT

private slots:
    void columnsShareTheWidth_data() {
        QTest::addColumn<Spans>("spans");
        QTest::addColumn<int>("available");
        QTest::addColumn<Widths>("widths");
        // A fixed column, then two that may narrow; the last takes what is left over.
        const Spans spans{{50, 50}, {100, 40}, {200, 40}};
        QTest::newRow("room to spare goes to the widening column")
            << spans << 400 << Widths{50, 100, 250};
        QTest::newRow("exactly the natural widths") << spans << 350 << Widths{50, 100, 200};
        // 110 too wide: the two give up 60 of 60 + 160 each in proportion.
        QTest::newRow("narrowed in proportion to what each can give up")
            << spans << 240 << Widths{50, 70, 120};
        // The columns are 2 pixels too wide and each one's share is 2/3 of a pixel, so the last
        // gives up both: 10, 10, 8.
        QTest::newRow("rounding's pixels from the widening column first")
            << Spans{{10, 0}, {10, 0}, {10, 0}} << 28 << Widths{10, 10, 8};
        QTest::newRow("the least widths, when even they do not fit")
            << spans << 100 << Widths{50, 40, 40};
        QTest::newRow("only fixed columns") << Spans{{30, 30}, {40, 40}} << 50 << Widths{30, 40};
    }
    void columnsShareTheWidth() {
        QFETCH(Spans, spans);
        QFETCH(int, available);
        QFETCH(Widths, widths);
        // The widening column is index 2 of three spans but index 0 of two, which keeps the index
        // in range. The list must not be empty, or the modulo divides by zero.
        const Widths fitted = kt::traffic::fitColumns(spans, available, 2 % int(spans.size()));
        QCOMPARE(fitted, widths);
        const int least =
            std::accumulate(spans.begin(), spans.end(), 0,
                            [](int sum, const ColumnSpan& s) { return sum + s.least; });
        // The widths fill the space exactly, unless the least widths need more: 130 for 100
        // available.
        QCOMPARE(std::accumulate(fitted.begin(), fitted.end(), 0), std::max(available, least));
    }

    void countsPackIntoLines_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // Measured in characters; the parts are "aa", "bbb", "c" and "dddd", joined by "  ".
        QTest::newRow("one line when all fit") << 20 << QStringList{"aa  bbb  c  dddd"};
        QTest::newRow("as many as fit on each line") << 10 << QStringList{"aa  bbb  c", "dddd"};
        // "aa  bbb" takes 2 + 2 + 3 = 7 characters and breaks, while "bbb  c" takes exactly 6 and
        // stays together.
        QTest::newRow("a separator's width counts") << 6 << QStringList{"aa", "bbb  c", "dddd"};
        QTest::newRow("a part wider than the line stands alone")
            << 3 << QStringList{"aa", "bbb", "c", "dddd"};
    }
    void countsPackIntoLines() {
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        const QStringList parts{"aa", "bbb", "c", "dddd"};
        QCOMPARE(kt::traffic::packLines(parts, QStringLiteral("  "), width,
                                        [](const QString& text) { return double(text.size()); }),
                 lines);
    }
};

QTEST_GUILESS_MAIN(TestTrafficLayout)
#include "tst_traffic_layout.moc"
