// The trend's series store, its reduction to pixel columns and the figures of a span: pure
// tables of reads against what they must draw and figure.
#include "trend/column_reduction.h"
#include "trend/span_statistics.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>

using kt::trend::kSeriesCount;
using kt::trend::PlotPoint;
using kt::trend::ReadValues;
using kt::trend::SeriesStore;
using kt::trend::TimeMs;
using kt::trend::TimeSpan;

namespace {

// The first day of 2026, so that the times are of the size real ones are.
constexpr TimeMs kBase = 1'767'225'600'000;

// Reads as "ms:value ...": "x" is a failed read, "-" a read that did not cover the row. The
// value goes to series 2; the other series hold its double.
SeriesStore storeOf(const QString& reads) {
    // "0:1 100:x 200:-" gives three reads: at the base, series 2 holds 1 and the others 2; at 100
    // ms a failure; at 200 ms a read that succeeded but has no value in the series.
    SeriesStore store;
    for (const QString& read : reads.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = read.split(QLatin1Char(':'));
        const TimeMs at = kBase + parts[0].toLongLong();
        if (parts[1] == QLatin1String("x")) {
            store.appendFailure(at);
            continue;
        }
        ReadValues values;
        const float value =
            parts[1] == QLatin1String("-") ? kt::trend::kNoValue : parts[1].toFloat();
        // The order matters: the fill doubles all series and the next line puts the plain value
        // back into series 2. A reduction that took the wrong series would then show doubled
        // values.
        values.fill(2 * value);
        values[2] = value;
        store.append(at, values);
    }
    return store;
}

TimeSpan spanOf(TimeMs from, TimeMs to) {
    return {kBase + from, kBase + to};
}

// Points as "seconds:value" from the base, "nan" where the line breaks.
QString pointsText(const std::vector<PlotPoint>& points) {
    QStringList texts;
    for (const PlotPoint& point : points) {
        // Seconds since 1970 are near 1.8e9, where neighbouring doubles lie about 2.4e-7 apart, so
        // the difference carries noise. Rounding to the millisecond below turns it back into texts
        // such as "0.1".
        const double seconds = point.seconds - static_cast<double>(kBase) / 1000.0;
        texts << QStringLiteral("%1:%2")
                     .arg(std::round(seconds * 1000) / 1000)
                     .arg(std::isnan(point.value) ? QStringLiteral("nan")
                                                  : QString::number(point.value));
    }
    return texts.join(QLatin1Char(' '));
}

// The figures the test expects, by the textbook formulas over the values themselves.
struct Expected {
    int count = 0;
    double last = NAN, minimum = NAN, maximum = NAN, mean = NAN, deviation = NAN, slope = NAN;
};

// Works in two passes, the first for the means and the second for the spreads around them. For (0,
// 1), (1, 2), (2, 3) the mean is 2, both spreads and the covariance are 2, so the deviation is
// sqrt(2 / 2) = 1 and the slope 2 / 2 = 1 per minute.
Expected expectedFigures(const std::vector<std::pair<double, double>>& minutesAndValues) {
    Expected expected;
    const auto n = static_cast<double>(minutesAndValues.size());
    expected.count = static_cast<int>(minutesAndValues.size());
    // With no values the count is 0 and the other figures stay NaN, which near() matches only with
    // NaN.
    if (minutesAndValues.empty()) {
        return expected;
    }
    double sumT = 0, sumV = 0;
    // The infinities are set after the check for no values; set earlier, an empty span would
    // expect them in place of NaN.
    expected.minimum = INFINITY;
    expected.maximum = -INFINITY;
    for (const auto& [t, v] : minutesAndValues) {
        sumT += t;
        sumV += v;
        expected.minimum = std::min(expected.minimum, v);
        expected.maximum = std::max(expected.maximum, v);
    }
    expected.last = minutesAndValues.back().second;
    expected.mean = sumV / n;
    // One value has a last, minimum, maximum and mean, but n - 1 is 0 and there is no spread in
    // time, so deviation and slope stay NaN.
    if (minutesAndValues.size() < 2) {
        return expected;
    }
    const double meanT = sumT / n;
    double spreadV = 0, spreadT = 0, covariance = 0;
    for (const auto& [t, v] : minutesAndValues) {
        spreadV += (v - expected.mean) * (v - expected.mean);
        spreadT += (t - meanT) * (t - meanT);
        covariance += (t - meanT) * (v - expected.mean);
    }
    // Divides by n - 1, the sample deviation, not by n.
    expected.deviation = std::sqrt(spreadV / (n - 1));
    expected.slope = covariance / spreadT;
    return expected;
}

// The tolerance is relative above 1 and absolute below: at 1e-6, an expected 300 allows 3e-4 and
// an expected 0.02 allows 1e-6. An actual NaN against an expected number fails, because a
// comparison with NaN is false.
bool near(double actual, double expected, double tolerance) {
    if (std::isnan(expected)) {
        return std::isnan(actual);
    }
    return std::abs(actual - expected) <= tolerance * std::max(1.0, std::abs(expected));
}

// Every read fed to a store, kept by the test to figure what the store must show.
struct FedRead {
    TimeMs at = 0;
    float value = 0;
};

// The reads whose figures a span of `store` is made of, found from the reads themselves: the
// held reads in the span, and each run of blockReads() reads before heldFrom() (the reduced
// blocks) whose first read is in it, whole. As minutes from the base and values; reads without
// a value left out.
std::vector<std::pair<double, double>>
coveredReads(const SeriesStore& store, const std::vector<FedRead>& reads, TimeSpan span) {
    std::vector<std::pair<double, double>> covered;
    // Takes the reads with indexes from `begin` up to but not including `end`, and drops those
    // without a value, so a block with failures gives fewer pairs than it has reads.
    const auto take = [&](std::size_t begin, std::size_t end) {
        for (std::size_t read = begin; read < end; ++read) {
            if (!std::isnan(reads[read].value)) {
                covered.emplace_back(static_cast<double>(reads[read].at - kBase) / 60000.0,
                                     reads[read].value);
            }
        }
    };
    // Blocks start at multiples of blockReads(), and the time of a block's first read alone
    // decides. With blocks of 256, a span from read 2050 to read 2400 misses the block that starts
    // at 2048 and takes the one at 2304 whole, up to read 2559.
    for (std::size_t first = 0; first < store.heldFrom(); first += store.blockReads()) {
        if (reads[first].at >= span.from && reads[first].at < span.to) {
            // The cap at heldFrom() keeps a last, shorter run from taking held reads that the loop
            // below takes again.
            take(first, std::min(first + store.blockReads(), store.heldFrom()));
        }
    }
    for (std::size_t read = store.heldFrom(); read < reads.size(); ++read) {
        if (reads[read].at >= span.from && reads[read].at < span.to) {
            take(read, read + 1);
        }
    }
    return covered;
}

// A session of `count` reads at 50 ms, values drifting with noise and a spike now and then,
// one read in a hundred failed, and a pause of ten minutes in the polling after each read in
// `pausesAfter`.
SeriesStore longSession(int count, const std::vector<int>& pausesAfter,
                        std::vector<FedRead>& reads) {
    SeriesStore store;
    // The fixed seed gives the same session on each run, so a failure can be repeated. The number
    // and order of the draws belong to it: a failed read uses one, a good read three.
    QRandomGenerator random(13);
    TimeMs at = kBase;
    for (int read = 0; read < count; ++read) {
        at += 50;
        if (std::find(pausesAfter.begin(), pausesAfter.end(), read) != pausesAfter.end()) {
            // The jump is added before this read gets its time: read 100,000 comes 600,050 ms
            // after read 99,999.
            at += 600'000;
        }
        if (random.bounded(100) == 0) {
            store.appendFailure(at);
            reads.push_back({at, kt::trend::kNoValue});
            continue;
        }
        const float spike = random.bounded(5000) == 0 ? 40.0f : 0.0f;
        // The drift adds 1e-5 a read, so 3 after 300,000 reads, and the noise lies between 0 and
        // 0.099. A spike of 40 therefore stands far above its neighbours and would be missed if a
        // reduction dropped it.
        const auto value =
            static_cast<float>(20.0 + read * 1e-5 + random.bounded(100) / 1000.0) + spike;
        ReadValues reading;
        // Only series 4 gets numbers; the others are read without a value, so figures taken from a
        // wrong series would be empty.
        reading.fill(kt::trend::kNoValue);
        reading[4] = value;
        store.append(at, reading);
        // Keeps the very float the store was given, so that the extremes can be compared closely.
        reads.push_back({at, value});
    }
    return store;
}

// The deviation and the slope to `tolerance`, the others to 1e-9.
void compareFigures(const kt::trend::SpanStatistics& figures, const Expected& expected,
                    double tolerance) {
    // A failed check returns from this helper, not from the test slot that called it: the test is
    // marked as failed, while its later lines may still run.
    QCOMPARE(static_cast<int>(figures.count), expected.count);
    QVERIFY2(near(figures.last, expected.last, 1e-9), "last");
    QVERIFY2(near(figures.minimum, expected.minimum, 1e-9), "minimum");
    QVERIFY2(near(figures.maximum, expected.maximum, 1e-9), "maximum");
    QVERIFY2(near(figures.mean, expected.mean, 1e-9), "mean");
    QVERIFY2(near(figures.standardDeviation, expected.deviation, tolerance),
             qPrintable(QStringLiteral("deviation %1, expected %2")
                            .arg(figures.standardDeviation)
                            .arg(expected.deviation)));
    QVERIFY2(near(figures.slopePerMinute, expected.slope, tolerance),
             qPrintable(QStringLiteral("slope %1, expected %2")
                            .arg(figures.slopePerMinute)
                            .arg(expected.slope)));
}

} // namespace

class TestTrendReduction : public QObject {
    Q_OBJECT

private slots:
    // With fewer reads than columns, as in the first rows, each read is drawn at its own time: 100
    // ms stays 0.1 although the columns are 30 ms wide. With more reads, each column gives its
    // extent at the column's start.
    void reducesToColumns_data() {
        QTest::addColumn<QString>("reads");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("points");
        QTest::newRow("few reads: each a point")
            << "0:1 100:2 200:3" << 0 << 300 << 10 << "0:1 0.1:2 0.2:3";
        QTest::newRow("a failed read breaks the line, never 0")
            << "0:1 100:x 200:3" << 0 << 300 << 10 << "0:1 0.1:nan 0.2:3";
        QTest::newRow("a row not read breaks the line")
            << "0:1 100:- 200:3" << 0 << 300 << 10 << "0:1 0.1:nan 0.2:3";
        // Two columns of 400 ms: the first holds 5, 1, 7, 3 and draws 1 and 7 at 0, the second
        // holds 2, 9, 4, 6 and draws 2 and 9 at 0.4. The minimum comes first, whatever the order
        // of the reads.
        QTest::newRow("minimum and maximum of each column")
            << "0:5 100:1 200:7 300:3 400:2 500:9 600:4 700:6" << 0 << 800 << 2
            << "0:1 0:7 0.4:2 0.4:9";
        // The good reads 5, 1 and 3 of the first column still give the extent 1 to 5; the NaN
        // after them cuts the line before the next column.
        QTest::newRow("a column with a failure: its extent, then a break")
            << "0:5 100:1 200:x 300:3 400:2 500:9 600:4 700:6" << 0 << 800 << 2
            << "0:1 0:5 0:nan 0.4:2 0.4:9";
        QTest::newRow("a column of failures only: a break")
            << "0:x 100:x 200:x 300:x 400:2 500:9 600:4 700:6" << 0 << 800 << 2
            << "0:nan 0.4:2 0.4:9";
        // Minimum and maximum are both 4, so the second point would repeat the first and is left
        // out.
        QTest::newRow("a steady column: one point")
            << "0:4 100:4 200:4 300:4 400:2 500:9 600:4 700:6" << 0 << 800 << 2
            << "0:4 0.4:2 0.4:9";
        // Three columns of 300 ms, and no read falls in 300 to 600. Nothing is drawn there, not
        // even a NaN, so the line runs on from 0 to 0.6: a pause in polling is not a failure.
        QTest::newRow("a column without reads does not break the line")
            << "0:5 50:1 100:7 150:3 700:2 750:9 800:4 850:6" << 0 << 900 << 3
            << "0:1 0:7 0.6:2 0.6:9";
        // Columns of 250 ms start at 200 and 450. The second holds the reads at 500 and 600 and
        // draws them at 0.45, its start; the read at 700 is out, since the span's end is
        // exclusive.
        QTest::newRow("only the reads in the span")
            << "0:10 100:20 200:30 300:40 400:50 500:60 600:70 700:80 800:90" << 200 << 700 << 2
            << "0.2:30 0.2:50 0.45:60 0.45:70";
        QTest::newRow("nothing in the span") << "0:1 100:2" << 500 << 900 << 4 << "";
    }
    void reducesToColumns() {
        QFETCH(QString, reads);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, columns);
        QFETCH(QString, points);
        const SeriesStore store = storeOf(reads);
        QCOMPARE(pointsText(kt::trend::reduceSeries(
                     store, 2, kt::trend::pixelColumns(store, spanOf(from, to), columns))),
                 points);
    }

    // The span is 400 ms in four columns of 100 ms. A run is written with the times of its first
    // and last failed read, not with column edges, so a lone failure gives a run such as
    // "100-100".
    void marksFailuresOnTheTimeAxis_data() {
        QTest::addColumn<QString>("reads");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("runs");
        QTest::newRow("none") << "0:1 100:2 200:3 300:4" << 4 << "";
        QTest::newRow("one failure") << "0:1 100:x 200:3 300:4" << 4 << "100-100";
        QTest::newRow("failures in neighbouring columns make one run")
            << "0:1 100:x 200:x 300:4" << 4 << "100-200";
        QTest::newRow("failures apart make two runs")
            << "0:x 100:1 200:2 300:x" << 4 << "0-0 300-300";
        // Two reads to a column: the failures at 0 and 50 share the first column and make the run
        // 0-50. At 300 only the first of the column's reads failed, so the run ends there and not
        // at 350.
        QTest::newRow("a column's failures in one run")
            << "0:x 50:x 100:1 150:1 200:1 250:1 300:x 350:1" << 4 << "0-50 300-300";
    }
    void marksFailuresOnTheTimeAxis() {
        QFETCH(QString, reads);
        QFETCH(int, columns);
        QFETCH(QString, runs);
        const SeriesStore store = storeOf(reads);
        QStringList texts;
        for (const TimeSpan& run : kt::trend::failureRuns(
                 store, kt::trend::pixelColumns(store, spanOf(0, 400), columns))) {
            texts << QStringLiteral("%1-%2").arg(run.from - kBase).arg(run.to - kBase);
        }
        QCOMPARE(texts.join(QLatin1Char(' ')), runs);
    }

    // The pyramid and the block sums against the reads themselves, over many runs of the held
    // reads of a long store with failures in it.
    void extentsAndSumsMatchTheReads() {
        SeriesStore store;
        QRandomGenerator random(7);
        constexpr int kReads = 70'000;
        std::vector<float> values;
        for (int read = 0; read < kReads; ++read) {
            const TimeMs at = kBase + read * 50;
            if (random.bounded(100) == 0) {
                store.appendFailure(at);
                values.push_back(kt::trend::kNoValue);
                continue;
            }
            ReadValues reading;
            reading.fill(0);
            // Values from 0.00 to 99.99 in series 5, and 0 in the others, so mixing up series
            // would pull the minimum to 0.
            reading[5] = static_cast<float>(random.bounded(10'000)) / 100.0f;
            values.push_back(reading[5]);
            store.append(at, reading);
        }
        const auto held = static_cast<int>(store.heldFrom());
        // Shows that the store has already let go of some full-resolution reads; the runs below
        // begin at or after the first one still held.
        QVERIFY(held > 0);
        for (int trial = 0; trial < 300; ++trial) {
            const int begin = held + random.bounded(kReads - held);
            // bounded() excludes its limit, so `begin` is at most 69,999 and a run has at least
            // one read: there, bounded(1) is 0 and the end is 70,000.
            const int end = begin + random.bounded(kReads - begin) + 1;
            float low = INFINITY, high = -INFINITY;
            bool missing = false;
            double sum = 0;
            int count = 0;
            for (int read = begin; read < end; ++read) {
                if (std::isnan(values[read])) {
                    missing = true;
                    // A failed read only sets the flag. A run made of failures alone keeps the
                    // infinities, and the store must give the same ones.
                    continue;
                }
                low = std::min(low, values[read]);
                high = std::max(high, values[read]);
                sum += values[read];
                ++count;
            }
            const auto extent =
                store.extent(5, static_cast<std::size_t>(begin), static_cast<std::size_t>(end));
            const QByteArray where = QByteArray::number(begin) + "-" + QByteArray::number(end);
            // Minimum and maximum are picked, not calculated, so they must match exactly. The sum
            // depends on the order of adding and is compared with a tolerance below.
            QVERIFY2(extent.low == low && extent.high == high && extent.missing == missing, where);
            const auto sums =
                store.sums(5, static_cast<std::size_t>(begin), static_cast<std::size_t>(end));
            QVERIFY2(sums.count == count, where);
            QVERIFY2(near(sums.value, sum, 1e-9), where);
        }
    }

    void figuresOfASpan_data() {
        QTest::addColumn<QString>("reads");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // One unit a minute: the mean is 2, the deviation 1 and the slope 1. A slope per second
        // would come out as 1/60.
        QTest::newRow("a rising line") << "0:1 60000:2 120000:3" << 0 << 200000;
        QTest::newRow("noise around a level")
            << "0:20.1 1000:19.8 2000:20.3 3000:19.9 4000:20.0 5000:20.2" << 0 << 6000;
        QTest::newRow("failures and unread rows left out")
            << "0:5 1000:x 2000:7 3000:- 4000:6 5000:x" << 0 << 6000;
        // The start counts and the end does not: 9, 7 and 1 are in and the 6 at 4000 is out, so
        // the last value is 1 and the mean 17/3.
        QTest::newRow("part of the reads") << "0:5 1000:9 2000:7 3000:1 4000:6" << 1000 << 4000;
        QTest::newRow("one value: no deviation, no slope") << "0:5 1000:x" << 0 << 2000;
        QTest::newRow("no value") << "0:x 1000:x" << 0 << 2000;
        QTest::newRow("nothing in the span") << "0:4 1000:5" << 5000 << 9000;
    }
    void figuresOfASpan() {
        QFETCH(QString, reads);
        QFETCH(int, from);
        QFETCH(int, to);
        const SeriesStore store = storeOf(reads);
        std::vector<std::pair<double, double>> expectedPoints;
        for (const QString& read : reads.split(QLatin1Char(' '))) {
            const QStringList parts = read.split(QLatin1Char(':'));
            const int at = parts[0].toInt();
            bool isNumber = false;
            // Goes through float because the store holds floats: 20.2 becomes about 20.20000076,
            // and this difference of 7.6e-7 is more than the 2e-8 that compareFigures() allows for
            // the last value.
            const double value = static_cast<float>(parts[1].toDouble(&isNumber));
            // "x" and "-" do not parse as numbers, which leaves out failed and unread rows alike.
            if (isNumber && at >= from && at < to) {
                expectedPoints.emplace_back(at / 60000.0, value);
            }
        }
        const Expected expected = expectedFigures(expectedPoints);
        compareFigures(kt::trend::spanStatistics(store, 2, spanOf(from, to)), expected, 1e-6);
    }

    // Late in an eight-hour session, over short spans and a long one that reaches into the
    // reduced blocks: the figures of the reads each covers.
    void figuresLateInALongSession() {
        SeriesStore store;
        QRandomGenerator random(11);
        // 576,000 reads at 50 ms are 28,800 s, which is eight hours.
        constexpr int kReads = 576'000;
        std::vector<FedRead> reads;
        for (int read = 0; read < kReads; ++read) {
            ReadValues reading;
            reading.fill(0);
            const double minutes = read * 50 / 60000.0;
            // A slope of 0.01 a minute under noise of -0.05 to 0.049: over short spans the noise
            // decides the fitted slope, so it is compared with a fit of the same reads, not with
            // 0.01.
            reading[0] =
                static_cast<float>(25.0 + 0.01 * minutes + (random.bounded(100) - 50) / 1000.0);
            reads.push_back({kBase + read * 50, reading[0]});
            store.append(kBase + read * 50, reading);
        }
        // One second, one minute and 83 minutes 20 seconds of reads. The first two lie in the held
        // reads; the last one alone must report itself as reduced.
        for (const int span : {20, 1200, 100'000}) {
            const TimeSpan last = spanOf((kReads - span) * 50, kReads * 50);
            const auto figures = kt::trend::spanStatistics(store, 0, last);
            const std::vector<std::pair<double, double>> covered = coveredReads(store, reads, last);
            QCOMPARE(figures.reduced, span == 100'000);
            compareFigures(figures, expectedFigures(covered), 1e-4);
        }
    }

    // Spans of a session long enough to be mostly reduced, against the reads they cover.
    void figuresOfReducedSpans_data() {
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("fromRead");
        QTest::addColumn<int>("toRead");
        QTest::addColumn<bool>("reduced");
        // 300,000 reads with pauses after reads 100,000 and 250,000; held from read 233,472.
        QTest::newRow("inside blocks, long ago") << 300'000 << 1037 << 5100 << true;
        // The block around these reads starts at 2048, before the span, and the next at 2304,
        // after it. No block is covered, so the figures are empty and not marked as reduced.
        QTest::newRow("inside one block") << 300'000 << 2050 << 2100 << false;
        QTest::newRow("from inside a block across a block border")
            << 300'000 << 2050 << 2400 << true;
        // Mixes both kinds: five blocks from read 232,192 up to 233,472, then 1305 held reads up
        // to 234,776.
        QTest::newRow("across the full-resolution border") << 300'000 << 232'001 << 234'777 << true;
        // Read 100,000, where the pause is, lies in the block of reads 99,840 to 100,095, so the
        // ten minutes fall inside one block and its sums must still give the right slope.
        QTest::newRow("across a pause in the reduced reads")
            << 300'000 << 99'013 << 101'009 << true;
        QTest::newRow("across a pause in the held reads") << 300'000 << 249'990 << 250'100 << false;
        QTest::newRow("the whole session") << 300'000 << 0 << 300'000 << true;
        // Enough reads that the blocks have merged pairwise.
        QTest::newRow("merged blocks, inside them") << 2'400'000 << 10'003 << 70'001 << true;
        QTest::newRow("merged blocks, across the border")
            << 2'400'000 << 2'300'100 << 2'340'000 << true;
    }
    void figuresOfReducedSpans() {
        QFETCH(int, reads);
        QFETCH(int, fromRead);
        QFETCH(int, toRead);
        QFETCH(bool, reduced);
        std::vector<FedRead> fed;
        const SeriesStore store = longSession(reads, {100'000, 250'000}, fed);
        // Failed reads count as reads of the store too, so its indexes and those of `fed` agree.
        // coveredReads() relies on this.
        QCOMPARE(store.size(), fed.size());
        if (reads > 2'000'000) {
            QVERIFY2(store.blockReads() > SeriesStore::kSumsBlock, "the blocks merged");
        }
        QVERIFY(store.blockCount() <= SeriesStore::kMostBlocks);
        // The end is the time of read `toRead`, which is itself left out. When it equals the
        // number of reads there is no such read, and 1 ms after the last one takes that one in.
        const TimeSpan span{fed[static_cast<std::size_t>(fromRead)].at,
                            toRead < reads ? fed[static_cast<std::size_t>(toRead)].at
                                           : fed.back().at + 1};
        const auto figures = kt::trend::spanStatistics(store, 4, span);
        QCOMPARE(figures.reduced, reduced);
        compareFigures(figures, expectedFigures(coveredReads(store, fed, span)), 1e-4);

        // The curve over the span keeps its extremes, spikes included, in any width.
        for (const int width : {7, 640, 3000}) {
            double low = INFINITY, high = -INFINITY;
            for (const PlotPoint& point :
                 kt::trend::reduceSeries(store, 4, kt::trend::pixelColumns(store, span, width))) {
                if (!std::isnan(point.value)) {
                    low = std::min(low, point.value);
                    high = std::max(high, point.value);
                }
            }
            const Expected expected = expectedFigures(coveredReads(store, fed, span));
            // A span that covers no values leaves the infinities here and NaN in the expected
            // figures, which would not compare as equal.
            if (expected.count > 0) {
                QCOMPARE(low, expected.minimum);
                QCOMPARE(high, expected.maximum);
            }
        }
    }

    // Failures long ago are still marked, at the times they failed.
    void marksReducedFailures() {
        // 5,000 seconds in 500 columns make 10 s or 200 reads a column. Reads 777 and 780 failed
        // at 38,850 and 39,000 ms, in one column, so they make one run that passes over the two
        // good reads between them.
        SeriesStore store;
        ReadValues reading;
        reading.fill(1);
        for (int read = 0; read < 100'000; ++read) {
            const TimeMs at = kBase + read * 50;
            if (read == 777 || read == 780) {
                store.appendFailure(at);
            } else {
                store.append(at, reading);
            }
        }
        // Makes sure that both failures are in the reduced part; otherwise the held reads would
        // answer and the test would show nothing about blocks.
        QVERIFY(store.heldFrom() > 780);
        QStringList texts;
        for (const TimeSpan& run : kt::trend::failureRuns(
                 store, kt::trend::pixelColumns(store, spanOf(0, 100'000 * 50), 500))) {
            texts << QStringLiteral("%1-%2").arg(run.from - kBase).arg(run.to - kBase);
        }
        QCOMPARE(texts.join(QLatin1Char(' ')), QStringLiteral("38850-39000"));
    }

    void aClockSetBackKeepsTheTimesInOrder() {
        // The read timed 1500 comes after the one at 2000 and is kept at 2000. The times never
        // fall, which a search by time needs: the first read at or after 2001 is then index 3.
        const SeriesStore store = storeOf("1000:1 2000:2 1500:3 3000:4");
        QCOMPARE(store.timeAt(2), kBase + 2000);
        QCOMPARE(store.firstAtOrAfter(kBase + 2001), std::size_t{3});
    }
};

// Runs without an application object, as these slots only compute; a test added here that needs an
// event loop would need another main.
QTEST_APPLESS_MAIN(TestTrendReduction)
#include "tst_trend_reduction.moc"
