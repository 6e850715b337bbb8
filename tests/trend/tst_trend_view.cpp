// The 趋势图 tab offscreen: the series it draws from the ended exchanges, failed reads as gaps,
// writes as marks, the markers' and the view's figures, pausing, queued redraws and exports;
// and the whole program on a pseudo-terminal feeding it.
#include "exchange/outcome_text.h"
#include "modbus/crc16.h"
#include "operations/register_table.h"
#include "tool_on_pty.h"
#include "trend/trend_view.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

#include <chrono>
#include <cmath>

using kt::exchange::Ended;
using kt::exchange::Outcome;
using kt::exchange::Purpose;
using kt::trend::TimeMs;
using kt::trend::TimeSpan;
using kt::trend::TrendRecorder;
using kt::trend::TrendView;

namespace {

// 2026-01-01 00:00:00 UTC.
constexpr TimeMs kBase = 1'767'225'600'000;

kt::exchange::WallClock::time_point wallClock(TimeMs at) {
    return kt::exchange::WallClock::time_point(std::chrono::milliseconds(at));
}

// A register read of rows 0 to values.size() - 1 sent at `at`, ended with `outcome`.
Ended registerRead(TimeMs at, const std::vector<double>& values, Outcome outcome = Outcome::Ok) {
    // A successful read carries one reading per row. A failed one is built from {} and so has
    // register count 0 in its frame and no payload. It ends 20 ms after it was sent, and the tests
    // expect its point at the time of sending.
    Ended ended;
    ended.request.purpose = Purpose::Poll;
    ended.request.sentAt = wallClock(at);
    // The CRC bytes are left at 0: the exchange is handed over as already ended and its outcome is
    // given directly.
    ended.request.frame = {0x01, 0x03, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(values.size()),
                           0,    0};
    ended.endedAt = wallClock(at + 20);
    ended.outcome = outcome;
    if (outcome == Outcome::Ok) {
        std::vector<kt::exchange::RegisterReading> readings;
        for (std::size_t row = 0; row < values.size(); ++row) {
            readings.push_back({static_cast<int>(row), 0, values[row], QString()});
        }
        ended.payload = readings;
    }
    return ended;
}

// `parameter` counts from 0 and the tests expect its mark under register row parameter + 4:
// parameter 0 as row 4, parameter 3 as row 7.
Ended parameterWrite(TimeMs at, int parameter, double typed) {
    Ended ended;
    ended.request.purpose = Purpose::Write;
    ended.request.sentAt = wallClock(at);
    ended.request.parameter = parameter;
    ended.request.typed = typed;
    ended.outcome = Outcome::Ok;
    return ended;
}

// The points of a graph as (seconds from the base, value).
std::vector<std::pair<double, double>> graphPoints(const QCPGraph* graph) {
    std::vector<std::pair<double, double>> points;
    for (auto point = graph->data()->constBegin(); point != graph->data()->constEnd(); ++point) {
        // To the millisecond, as the reads were timed.
        points.emplace_back(std::round((point->key - kBase / 1000.0) * 1000) / 1000, point->value);
    }
    return points;
}

// Mean, sample deviation and least-squares slope per minute, the textbook way.
struct Figures {
    double last, minimum, maximum, mean, deviation, slope;
};
// Needs at least two values at different times: back() is called at once, and the deviation
// divides by n - 1. The times come in seconds and are divided by 60 for a slope per minute.
Figures figuresOf(const std::vector<std::pair<double, double>>& secondsAndValues) {
    const auto n = static_cast<double>(secondsAndValues.size());
    double sumT = 0, sumV = 0;
    Figures figures{secondsAndValues.back().second, INFINITY, -INFINITY, 0, 0, 0};
    for (const auto& [t, v] : secondsAndValues) {
        sumT += t / 60;
        sumV += v;
        figures.minimum = std::min(figures.minimum, v);
        figures.maximum = std::max(figures.maximum, v);
    }
    figures.mean = sumV / n;
    double spreadV = 0, spreadT = 0, covariance = 0;
    for (const auto& [t, v] : secondsAndValues) {
        spreadV += (v - figures.mean) * (v - figures.mean);
        spreadT += (t / 60 - sumT / n) * (t / 60 - sumT / n);
        covariance += (t / 60 - sumT / n) * (v - figures.mean);
    }
    figures.deviation = std::sqrt(spreadV / (n - 1));
    figures.slope = covariance / spreadT;
    return figures;
}

// Relative above 1 and absolute below, so 300 may differ by 3e-4 and 0.1 by 1e-6. A NaN never
// counts as close.
bool close(double actual, double expected) {
    return std::abs(actual - expected) <= 1e-6 * std::max(1.0, std::abs(expected));
}

// The tab on its own, shown offscreen, with a recorder the test feeds.
struct ShownTrend {
    ShownTrend() : view(readings) {
        view.resize(900, 600);
        view.show();
    }
    void feed(const Ended& ended) { readings.exchangeEnded(ended); }
    QCPGraph* graph(int row) const { return view.plot()->graph(row); }
    // In the figure tables, the tests read column 1 as the last value, 2 as the minimum, 4 as the
    // mean, 5 as the deviation and 6 as the slope.
    QString figure(const char* table, int row, int column) const {
        return view.findChild<QTableWidget*>(QLatin1String(table))->item(row, column)->text();
    }

    // Declared before the view because the view is constructed with it: members are built in this
    // order and destroyed in reverse, so the recorder exists for the view's whole life.
    TrendRecorder readings;
    TrendView view;
};

// What keeps the tab from being read whole at its size, or an empty text: the legend over the
// plot area or cut off, a figure column narrower than its texts, a figure table reaching out of
// the room the figures have.
QString unreadable(const TrendView& view) {
    // Returns the first thing it finds, as a text for the test's message, or an empty string when
    // there is none. All sizes are those of the current layout, so the view must have been laid
    // out and redrawn before.
    const QCustomPlot* plot = view.plot();
    const QRect legend = plot->legend->outerRect();
    if (legend.intersects(plot->axisRect()->rect())) {
        return QStringLiteral("the legend covers the plot area");
    }
    if (!plot->rect().contains(legend)) {
        return QStringLiteral("the legend is cut off");
    }
    const auto* area = view.findChild<QScrollArea*>(QStringLiteral("trendFigures"));
    // Scrolling figures are accepted only once the plot is down to its minimum height; until then
    // the plot could still give them room.
    if (area->viewport()->height() < area->widget()->height() &&
        plot->height() > plot->minimumHeight()) {
        return QStringLiteral("the figures scroll (%1 of %2 high) beside a plot %3 high")
            .arg(area->viewport()->height())
            .arg(area->widget()->height())
            .arg(plot->height());
    }
    for (const char* name : {"trendViewFigures", "trendMarkerFigures"}) {
        const auto* table = view.findChild<QTableWidget*>(QLatin1String(name));
        if (table->isHidden()) {
            continue;
        }
        for (int column = 0; column < table->columnCount(); ++column) {
            for (int row = 0; row < table->rowCount(); ++row) {
                const QString text = table->item(row, column)->text();
                const int width = table->fontMetrics().horizontalAdvance(text);
                // A text exactly as wide as its column counts as cut, since the comparison leaves
                // no room at its sides. Hidden rows are not measured.
                if (!table->isRowHidden(row) && width >= table->columnWidth(column)) {
                    return QStringLiteral("%1: \"%2\" is %3 wide in a column %4 wide")
                        .arg(QLatin1String(name), text)
                        .arg(width)
                        .arg(table->columnWidth(column));
                }
            }
        }
        // The header's length is the sum of the column widths, so this finds columns pushed out of
        // the table's own visible part even where their texts fit.
        if (table->viewport()->width() < table->horizontalHeader()->length()) {
            return QStringLiteral("%1 shows %2 of its %3 columns' width")
                .arg(QLatin1String(name))
                .arg(table->viewport()->width())
                .arg(table->horizontalHeader()->length());
        }
        // Takes the table's right edge into the coordinates of the scroll area's visible part, so
        // that the layouts and offsets in between are included.
        const int right = table->mapTo(area->viewport(), QPoint(table->width(), 0)).x();
        if (right > area->viewport()->width()) {
            return QStringLiteral("%1 reaches %2 past the figures' room")
                .arg(QLatin1String(name))
                .arg(right - area->viewport()->width());
        }
    }
    return {};
}

// The texts of the plot's items that are drawn.
QStringList shownTexts(const QCustomPlot* plot) {
    // Hidden texts are skipped, as a mark out of view stays an item of the plot. The order is that
    // in which the items were added, which the comparisons below rely on.
    QStringList texts;
    for (int index = 0; index < plot->itemCount(); ++index) {
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(index)); text && text->visible()) {
            texts << text->text();
        }
    }
    return texts;
}

// Local time, because the day shown on the axis and on the markers changes at local midnight; the
// cases then hold in whatever zone the test runs.
QDateTime localTime(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::LocalTime);
}

} // namespace

class TestTrendView : public QObject {
    Q_OBJECT

private slots:
    void drawsTheChosenRowsNamedAsTheWindowNamesThem() {
        ShownTrend trend;
        for (int read = 0; read < 5; ++read) {
            // Row 0 rises from 20 to 24 while row 1 falls from 50 to 46, so swapped rows would
            // show in the last points.
            trend.feed(registerRead(kBase + read * 1000,
                                    {20.0 + read, 50.0 - read, 300.0, 30.5, 1.0, 0, 0, 0, 0, 0}));
        }
        trend.view.redrawNow();
        for (int row = 0; row < 4; ++row) {
            QVERIFY(trend.graph(row)->visible());
            QCOMPARE(trend.graph(row)->name(),
                     QStringLiteral("%1 (%2)").arg(kt::registerLabel(row), kt::registerUnit(row)));
        }
        QCOMPARE(graphPoints(trend.graph(0)),
                 (std::vector<std::pair<double, double>>{
                     {0, 20.0}, {1, 21.0}, {2, 22.0}, {3, 23.0}, {4, 24.0}}));
        QCOMPARE(graphPoints(trend.graph(1)).back(), (std::pair<double, double>{4, 46.0}));
        // Row 4 starts out not shown, and its graph has no data at all, although the five reads
        // brought values for it.
        QVERIFY(!trend.graph(4)->visible());
        QVERIFY(trend.graph(4)->data()->isEmpty());

        // Showing a row later draws the reads that came before: the values were kept by the
        // recorder, not by the graph.
        trend.view.setSeriesShown(4, true);
        trend.view.redrawNow();
        QCOMPARE(graphPoints(trend.graph(4)).size(), std::size_t{5});
        QCOMPARE(trend.graph(4)->name(),
                 QStringLiteral("%1 (%2)").arg(kt::registerLabel(4), kt::registerUnit(4)));
    }

    void aFailedReadIsAGapMarkedOnTheTimeAxis_data() {
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("no reply") << Outcome::NoReply;
        QTest::newRow("CRC error") << Outcome::CrcError;
        QTest::newRow("exception") << Outcome::Exception;
        QTest::newRow("short reply") << Outcome::Short;
        QTest::newRow("wrong station") << Outcome::WrongStation;
    }
    void aFailedReadIsAGapMarkedOnTheTimeAxis() {
        QFETCH(Outcome, outcome);
        ShownTrend trend;
        trend.feed(registerRead(kBase, {21.5, 40, 300, 30}));
        trend.feed(registerRead(kBase + 1000, {}, outcome));
        trend.feed(registerRead(kBase + 2000, {22.5, 41, 301, 31}));
        trend.view.redrawNow();
        for (int row = 0; row < 4; ++row) {
            const auto points = graphPoints(trend.graph(row));
            // The failure stays in the graph as a NaN between the two readings. QCustomPlot breaks
            // a line at NaN; without this point it would draw straight from 21.5 to 22.5.
            QCOMPARE(points.size(), std::size_t{3});
            QCOMPARE(points[1].first, 1.0);
            QVERIFY2(std::isnan(points[1].second),
                     qPrintable(QStringLiteral("row %1 drew %2 for a failed read")
                                    .arg(row)
                                    .arg(points[1].second)));
        }
        // The band on the time axis covers the failed read's instant.
        const QCPGraph* band = trend.view.plot()->graph(kt::trend::kSeriesCount);
        QCOMPARE(band->name(), QStringLiteral("读取失败"));
        const auto covered = graphPoints(band);
        QVERIFY(!covered.empty());
        QCOMPARE(covered.front().first, 1.0);
        // The failure has one instant only, so the band must be given some width to be seen.
        QVERIFY(covered.back().first > 1.0);
        // The minimum is that of the good reads 21.5 and 22.5; a failed read taken as 0 would show
        // here.
        QCOMPARE(trend.figure("trendViewFigures", 0, 2), QStringLiteral("21.50"));
    }

    void markersGiveTheFiguresBetweenThem() {
        ShownTrend trend;
        std::vector<std::pair<double, double>> marked;
        const double temperatures[] = {20.1, 20.4, 19.9, 21.0, 20.7, 22.3, 21.8, 23.0};
        for (int read = 0; read < 8; ++read) {
            const double seconds = read * 15.0;
            trend.feed(registerRead(kBase + read * 15'000, {temperatures[read], 50, 300, 30}));
            // Reads 2 to 6 lie at 30, 45, 60, 75 and 90 s, both markers included. Their last value
            // is 21.8, the mean 21.14, the deviation about 0.940 and the slope 2.04 a minute.
            if (read >= 2 && read <= 6) {
                marked.emplace_back(seconds, temperatures[read]);
            }
        }
        // Must not count as a value: the markers are still expected to give 5 values and the whole
        // view 8.
        trend.feed(registerRead(kBase + 50'000, {}, Outcome::NoReply));
        // The later marker is given first on purpose; the span between the two must come out in
        // order of time.
        trend.view.setMarkers(kBase + 90'000, kBase + 30'000);
        trend.view.redrawNow();

        const Figures expected = figuresOf(marked);
        const auto figures = trend.view.figuresBetweenMarkers(0);
        QVERIFY(figures.has_value());
        QCOMPARE(figures->count, std::size_t{5});
        QVERIFY(close(figures->last, expected.last));
        QVERIFY(close(figures->minimum, expected.minimum));
        QVERIFY(close(figures->maximum, expected.maximum));
        QVERIFY2(close(figures->mean, expected.mean), qPrintable(QString::number(figures->mean)));
        QVERIFY2(close(figures->standardDeviation, expected.deviation),
                 qPrintable(QString::number(figures->standardDeviation)));
        QVERIFY2(close(figures->slopePerMinute, expected.slope),
                 qPrintable(QString::number(figures->slopePerMinute)));
        // The title gives the distance of the markers, 90 s less 30 s, without the extra
        // millisecond that markedSpan() adds at its end.
        QCOMPARE(trend.view.findChild<QLabel*>(QStringLiteral("trendMarkerTitle"))->text(),
                 QStringLiteral("标记间 60.000 s"));
        // The table shows the last value with two decimals, as it is read, and the calculated
        // figures with three.
        QCOMPARE(trend.figure("trendMarkerFigures", 0, 1), QString::number(expected.last, 'f', 2));
        QCOMPARE(trend.figure("trendMarkerFigures", 0, 4), QString::number(expected.mean, 'f', 3));
        QCOMPARE(trend.figure("trendMarkerFigures", 0, 5),
                 QString::number(expected.deviation, 'f', 3));
        QCOMPARE(trend.figure("trendMarkerFigures", 0, 6), QString::number(expected.slope, 'f', 3));

        // The span in view: every read.
        trend.view.showSpan({kBase, kBase + 120'000});
        trend.view.redrawNow();
        std::vector<std::pair<double, double>> all;
        for (int read = 0; read < 8; ++read) {
            all.emplace_back(read * 15.0, temperatures[read]);
        }
        const Figures inView = figuresOf(all);
        QCOMPARE(trend.view.figuresInView(0).count, std::size_t{8});
        QCOMPARE(trend.figure("trendViewFigures", 0, 4), QString::number(inView.mean, 'f', 3));
        QCOMPARE(trend.figure("trendViewFigures", 0, 6), QString::number(inView.slope, 'f', 3));

        // Without markers there is no span, so the figures are an empty optional and the cells are
        // blank, not 0.
        trend.view.clearMarkers();
        trend.view.redrawNow();
        QVERIFY(!trend.view.figuresBetweenMarkers(0).has_value());
        QCOMPARE(trend.figure("trendMarkerFigures", 0, 4), QString());
    }

    // The wheel zooms and stops following; right-clicks place the markers; a double-click
    // follows again.
    void theOperatorZoomsMarksAndFollowsAgain() {
        ShownTrend trend;
        for (int read = 0; read < 600; ++read) {
            trend.feed(registerRead(kBase + read * 1000, {20.0 + read % 7, 50, 300, 30}));
        }
        trend.view.redrawNow();
        QVERIFY(trend.view.following());
        QCustomPlot* plot = trend.view.plot();
        const QPoint centre = plot->axisRect()->rect().center();
        // One notch of a common wheel, 120 units, sent straight to the plot at the centre of its
        // axes, where the zoom applies.
        QWheelEvent wheel(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot, &wheel);
        QVERIFY(!trend.view.following());
        const TimeSpan zoomed = trend.view.spanInView();
        // The session is ten minutes long, so a shorter span shows that the wheel zoomed in.
        QVERIFY2(zoomed.length() < 600'000, qPrintable(QString::number(zoomed.length())));
        // Brings the axis to the zoomed span before pixels are turned into times below; the clicks
        // must be measured on the same range that the view uses for them.
        trend.view.redrawNow();

        const QPoint first = centre - QPoint(100, 0);
        const QPoint second = centre + QPoint(60, 0);
        // The axis counts in seconds and the marks in milliseconds, so the coordinate is
        // multiplied and rounded to the nearest one.
        const TimeMs firstAt = std::llround(plot->xAxis->pixelToCoord(first.x()) * 1000);
        const TimeMs secondAt = std::llround(plot->xAxis->pixelToCoord(second.x()) * 1000);
        QTest::mouseClick(plot, Qt::RightButton, Qt::NoModifier, first);
        QTest::mouseClick(plot, Qt::RightButton, Qt::NoModifier, second);
        const auto marked = trend.view.markedSpan();
        QVERIFY(marked.has_value());
        QCOMPARE(marked->from, firstAt);
        // The end of a span is exclusive, so 1 ms is added to let a read exactly on the second
        // marker count.
        QCOMPARE(marked->to, secondAt + 1);

        QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, centre);
        QVERIFY(trend.view.following());
        trend.view.redrawNow();
        // The last read is at 599,000 ms and the view ends 1 ms later, for the same exclusive end.
        QCOMPARE(trend.view.spanInView().to, kBase + 599'001);
    }

    void eachSeriesOnItsOwnRangeOrOneAxisPerUnit() {
        ShownTrend trend;
        trend.view.setSeriesShown(4, true); // 温度误差校准, in ℃ as the temperature
        // The temperature runs from 20 to 29 and row 4 from -1 to 8. The ranges do not touch,
        // which makes a shared axis easy to tell from separate ones.
        for (int read = 0; read < 10; ++read) {
            trend.feed(registerRead(kBase + read * 1000, {20.0 + read, 50, 300, 30, -1.0 + read}));
        }
        trend.view.redrawNow();
        // With an axis per unit, the two rows in ℃ share one that has to reach from -1 to 29,
        // while the humidity of row 1 has its own.
        QCOMPARE(trend.graph(4)->valueAxis(), trend.graph(0)->valueAxis());
        QVERIFY(trend.graph(1)->valueAxis() != trend.graph(0)->valueAxis());
        QVERIFY(trend.graph(0)->valueAxis()->range().contains(-1.0));
        QVERIFY(trend.graph(0)->valueAxis()->range().contains(29.0));

        trend.view.setValueAxes(kt::trend::ValueAxes::PerSeries);
        trend.view.redrawNow();
        QVERIFY(trend.graph(4)->valueAxis() != trend.graph(0)->valueAxis());
        // On its own axis each row is fitted to its own values only: 8, the top of row 4, is out
        // of the range of row 0, and 20 is out of that of row 4.
        QVERIFY(!trend.graph(0)->valueAxis()->range().contains(8.0));
        QVERIFY(trend.graph(0)->valueAxis()->range().contains(20.0));
        QVERIFY(trend.graph(4)->valueAxis()->range().contains(8.0));
        QVERIFY(!trend.graph(4)->valueAxis()->range().contains(20.0));
        QVERIFY(trend.graph(4)->valueAxis()->visible());
    }

    void writesAreMarkedWithTheirParameterAndValue() {
        ShownTrend trend;
        trend.feed(registerRead(kBase, {20, 50, 300, 30}));
        trend.feed(parameterWrite(kBase + 5000, 0, 1.5));
        // A failed write is marked too, with the words for its outcome in brackets, so that it is
        // not taken for a change that took effect.
        Ended failed = parameterWrite(kBase + 8000, 3, -2.25);
        failed.outcome = Outcome::NoReply;
        trend.feed(failed);
        trend.feed(registerRead(kBase + 10'000, {21, 50, 300, 30}));
        trend.view.redrawNow();
        QStringList marks;
        // Looks at all text items, not only the visible ones, so a text that was no mark would
        // make the list differ.
        for (int index = 0; index < trend.view.plot()->itemCount(); ++index) {
            if (auto* text = qobject_cast<QCPItemText*>(trend.view.plot()->item(index))) {
                marks << text->text();
            }
        }
        QCOMPARE(marks, QStringList({kt::registerLabel(4) + QStringLiteral(" = 1.5"),
                                     kt::registerLabel(7) + QStringLiteral(" = -2.25 (") +
                                         kt::exchange::outcomeWords(Outcome::NoReply) +
                                         QStringLiteral(")")}));
    }

    // A write is marked once, as it arrives; a redraw only shows the marks of the span in view.
    void aWriteIsMarkedOnceAsItArrives() {
        ShownTrend trend;
        trend.feed(registerRead(kBase, {20, 50, 300, 30}));
        trend.feed(parameterWrite(kBase + 5000, 0, 1.5));
        QCustomPlot* plot = trend.view.plot();
        // Counted without a redraw in between: the mark must exist as soon as the write has been
        // fed.
        const int items = plot->itemCount();
        // Finds the first text item. Comparing its address after each redraw shows that the mark
        // is the same object and was not deleted and made anew.
        const auto markText = [plot]() -> QCPItemText* {
            for (int index = 0; index < plot->itemCount(); ++index) {
                if (auto* text = qobject_cast<QCPItemText*>(plot->item(index))) {
                    return text;
                }
            }
            return nullptr;
        };
        QCPItemText* mark = markText();
        QVERIFY2(mark != nullptr, "the write is not marked as it arrives");
        // The write is at 5 s: the first and third spans contain it, the second, from 6 to 9 s,
        // does not. The item must then be hidden and come back, with the number of items
        // unchanged.
        for (const TimeSpan span :
             {TimeSpan{kBase, kBase + 10'000}, TimeSpan{kBase + 6000, kBase + 9000},
              TimeSpan{kBase, kBase + 20'000}}) {
            trend.view.showSpan(span);
            trend.view.redrawNow();
            QCOMPARE(plot->itemCount(), items);
            QCOMPARE(markText(), mark);
            QCOMPARE(mark->visible(), span.from <= kBase + 5000 && kBase + 5000 < span.to);
        }
        trend.feed(parameterWrite(kBase + 7000, 1, 2.5));
        // A write adds two items to the plot, one of which is the text.
        QCOMPARE(plot->itemCount(), items + 2);
        trend.view.redrawNow();
        QCOMPARE(shownTexts(plot), QStringList({kt::registerLabel(4) + QStringLiteral(" = 1.5"),
                                                kt::registerLabel(5) + QStringLiteral(" = 2.5")}));

        // An earlier session shows its own writes, the live ones come back with the live view.
        trend.view.showEarlierSession({registerRead(kBase, {20}),
                                       parameterWrite(kBase + 1000, 2, -3),
                                       registerRead(kBase + 2000, {21})},
                                      QStringLiteral("COM1 站号 1"));
        trend.view.redrawNow();
        QCOMPARE(shownTexts(plot), QStringList(kt::registerLabel(6) + QStringLiteral(" = -3")));
        trend.view.showLiveReadings();
        trend.view.showSpan({kBase, kBase + 20'000});
        trend.view.redrawNow();
        // Both live writes, at 5 and 7 s, lie in the span of 20 s set before, and the earlier
        // session's mark is gone.
        QCOMPARE(shownTexts(plot).size(), 2);
    }

    // The time axis names the day once the span reaches into another one; each marker shows its
    // time, with the day where the axis shows it.
    void theTimeAxisAndTheMarkersShowTheDayAcrossMidnight_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<bool>("dated");
        QTest::newRow("within a day") << localTime(30, 10, 0) << localTime(30, 10, 10) << false;
        // Ends exactly at 00:00 of the next day. The end is exclusive, so no instant of that day
        // is in view and the axis stays without a date.
        QTest::newRow("up to midnight") << localTime(30, 23, 50) << localTime(31, 0, 0) << false;
        QTest::newRow("across midnight") << localTime(30, 23, 55) << localTime(31, 0, 5) << true;
        QTest::newRow("over days") << localTime(29, 8, 0) << localTime(31, 8, 0) << true;
    }
    void theTimeAxisAndTheMarkersShowTheDayAcrossMidnight() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(bool, dated);
        ShownTrend trend;
        trend.feed(registerRead(from.toMSecsSinceEpoch(), {20, 50, 300, 30}));
        trend.view.showSpan({from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()});
        // The offsets have odd seconds and milliseconds: from 10:00 the first marker is at
        // 10:01:01.234, and before 10:10 the second is at 10:09:54.322. A label rounded to seconds
        // would not match.
        const TimeMs first = from.toMSecsSinceEpoch() + 61'234;
        const TimeMs second = to.toMSecsSinceEpoch() - 5'678;
        trend.view.setMarkers(first, second);
        trend.view.redrawNow();
        const auto ticker =
            qSharedPointerDynamicCast<QCPAxisTickerDateTime>(trend.view.plot()->xAxis->ticker());
        // The cast gives null for another kind of ticker, so this must stand before the format is
        // read.
        QVERIFY(ticker);
        QCOMPARE(ticker->dateTimeFormat().contains(QStringLiteral("yyyy-MM-dd")), dated);
        QVERIFY(ticker->dateTimeFormat().contains(QStringLiteral("hh:mm:ss")));
        const QString format =
            dated ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss.zzz");
        const QStringList texts = shownTexts(trend.view.plot());
        for (const TimeMs marker : {first, second}) {
            const QString time = QDateTime::fromMSecsSinceEpoch(marker).toString(format);
            QVERIFY2(texts.contains(time),
                     qPrintable(QStringLiteral("%1 is not among %2").arg(time, texts.join(u'|'))));
        }
    }

    // At the size the second window opens with beside the main window and on a 1366x768
    // screen, with the four readings or every series, with markers or without.
    void readableAtTheWindowsSizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("marked");
        QTest::newRow("beside the main window") << QSize(480, 600) << 4 << false;
        QTest::newRow("beside the main window, marked") << QSize(480, 600) << 4 << true;
        QTest::newRow("beside the main window, every series, marked")
            << QSize(480, 600) << kt::trend::kSeriesCount << true;
        QTest::newRow("1366x768, marked") << QSize(1366, 768) << 4 << true;
        QTest::newRow("1366x768, every series")
            << QSize(1366, 768) << kt::trend::kSeriesCount << false;
    }
    void readableAtTheWindowsSizes() {
        QFETCH(QSize, size);
        QFETCH(int, series);
        QFETCH(bool, marked);
        ShownTrend trend;
        trend.view.resize(size);
        // The first four rows are shown from the start, so only those from 4 on are switched on;
        // with `series` at 4 the loop does nothing.
        for (int row = 4; row < series; ++row) {
            trend.view.setSeriesShown(row, true);
        }
        // Figures as wide as the rows' numbers get.
        for (int read = 0; read < 100; ++read) {
            trend.feed(registerRead(kBase + read * 1000,
                                    {-39.99 + read, 99.99 - read, 65535.0 - read * 100, 99.99,
                                     -10.0 + read * 0.2, 10.0, -1000.0 + read, -10.0, 6.0, 1.0}));
        }
        if (marked) {
            trend.view.setMarkers(kBase + 10'000, kBase + 90'000);
        }
        // The comma expression redraws and then measures on each try, with the event loop running
        // in between, because the layout may need several turns to settle. If it does not within 2
        // s, the message tells what was still unreadable.
        QTRY_VERIFY2_WITH_TIMEOUT((trend.view.redrawNow(), unreadable(trend.view).isEmpty()),
                                  qPrintable(unreadable(trend.view)), 2000);
    }

    void pausingFreezesTheViewWhileTheReadsAreKept() {
        ShownTrend trend;
        trend.feed(registerRead(kBase, {20, 50, 300, 30}));
        trend.view.redrawNow();
        const TimeSpan frozen = trend.view.spanInView();
        trend.view.setPaused(true);
        for (int read = 1; read <= 20; ++read) {
            trend.feed(registerRead(kBase + read * 1000, {20.0 + read, 50, 300, 30}));
        }
        // Leaves time for a queued redraw to happen; checked at once, the span would be unchanged
        // even without the pause.
        QTest::qWait(300);
        QCOMPARE(trend.view.spanInView().to, frozen.to);
        // The first read and the 20 fed during the pause: pausing holds back the view, not the
        // recorder.
        QCOMPARE(trend.readings.store().size(), std::size_t{21});
        trend.view.follow();
        // follow() ends the pause as well, and the view jumps to 1 ms after the newest read at 20
        // s.
        QTRY_COMPARE_WITH_TIMEOUT(trend.view.spanInView().to, kBase + 20'001, 2000);
    }

    // Many reads at once draw once; a hidden tab draws nothing until it is shown again.
    void redrawsAreQueuedAndAHiddenTabDrawsNothing() {
        ShownTrend trend;
        trend.view.setFollowedSpan(kt::trend::FollowedSpan::LastMinute);
        // The first drawing after the window is shown must be over before the count is taken, or
        // it would be mixed up with the one the reads cause.
        QTRY_VERIFY_WITH_TIMEOUT(trend.view.redraws() > 0, 2000);
        const int before = trend.view.redraws();
        // Fed without returning to the event loop, so the 200 requests to redraw have to fall
        // together into one.
        for (int read = 0; read < 200; ++read) {
            trend.feed(registerRead(kBase + read * 50, {20, 50, 300, 30}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(trend.view.redraws(), before + 1, 2000);
        // The check above passes as soon as the count is reached; the wait gives a surplus redraw
        // the time to show itself.
        QTest::qWait(300);
        QCOMPARE(trend.view.redraws(), before + 1);

        trend.view.hide();
        for (int read = 200; read < 400; ++read) {
            trend.feed(registerRead(kBase + read * 50, {20, 50, 300, 30}));
        }
        QTest::qWait(300);
        QCOMPARE(trend.view.redraws(), before + 1);
        trend.view.show();
        QTRY_COMPARE_WITH_TIMEOUT(trend.view.redraws(), before + 2, 2000);
        // The redraw on showing includes the reads fed while hidden: read 399 at 50 ms intervals
        // is at 19.95 s.
        QCOMPARE(graphPoints(trend.graph(0)).back().first, 399 * 0.05);
    }

    void exportsAreWrittenAndReadable() {
        ShownTrend trend;
        trend.feed(registerRead(kBase, {20.25, 50, 300, 30}));
        trend.feed(registerRead(kBase + 1000, {}, Outcome::CrcError));
        trend.feed(registerRead(kBase + 2000, {20.75, 51, 301, 31}));
        trend.view.showSpan({kBase, kBase + 3000});
        trend.view.redrawNow();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        const QString png = folder.filePath(QStringLiteral("trend.png"));
        QVERIFY(trend.view.exportPng(png));
        const QImage image(png);
        QVERIFY2(!image.isNull(), "the PNG does not load");
        // The picture has the plot's size in pixels, without any scaling.
        QCOMPARE(image.size(), trend.view.plot()->size());

        const QString pdf = folder.filePath(QStringLiteral("trend.pdf"));
        QVERIFY(trend.view.exportPdf(pdf));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        const QByteArray pdfBytes = pdfFile.readAll();
        QVERIFY(pdfBytes.startsWith("%PDF-"));
        QVERIFY(pdfBytes.contains("/Type /Page"));

        const QString csv = folder.filePath(QStringLiteral("trend.csv"));
        QVERIFY(trend.view.exportCsv(csv));
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = csvFile.readAll();
        // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding of the Chinese headings. mid(3) below takes it off, or it would stick to
        // the first heading.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines =
            QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The heading and one line for each of the three reads, the failed one included.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("时间,%1 (℃),%2 (%Rh),%3 (Lux),%4 (%),读取")
                               .arg(kt::registerLabel(0), kt::registerLabel(1),
                                    kt::registerLabel(2), kt::registerLabel(3)));
        // Each row keeps its own number of decimals: 50 becomes 50.00 while the illuminance stays
        // 300. The failed read has four empty fields, hence five commas before its last word.
        const QStringList expectedTails{QStringLiteral(",20.25,50.00,300,30.00,ok"),
                                        QStringLiteral(",,,,,failed"),
                                        QStringLiteral(",20.75,51.00,301,31.00,ok")};
        for (int read = 0; read < 3; ++read) {
            const QString line = lines[read + 1];
            const QString time = line.section(QLatin1Char(','), 0, 0);
            // The time must carry its offset from UTC. Without one, the same text would mean
            // another instant on a computer in a different zone.
            QVERIFY2(QRegularExpression(
                         QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)"))
                         .match(time)
                         .hasMatch(),
                     qPrintable(time));
            const QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
            QVERIFY2(parsed.isValid(), qPrintable(time));
            // Compares instants, not texts, so the result does not depend on the zone in which the
            // test runs.
            QCOMPARE(parsed.toMSecsSinceEpoch(), kBase + read * 1000);
            QCOMPARE(line.mid(time.size()), expectedTails[read]);
        }
    }

    void anEarlierSessionIsShownInTheSameView() {
        ShownTrend trend;
        // The live read lies an hour after the earlier session, so a view that mixed the two would
        // show it in its points and in its end.
        trend.feed(registerRead(kBase + 3'600'000, {30, 60, 400, 40}));
        const std::vector<Ended> earlier{registerRead(kBase, {20, 50, 300, 30}),
                                         registerRead(kBase + 1000, {}, Outcome::NoReply),
                                         parameterWrite(kBase + 1500, 0, 0.5),
                                         registerRead(kBase + 2000, {21, 51, 301, 31})};
        trend.view.showEarlierSession(earlier, QStringLiteral("COM1 站号 1"));
        trend.view.redrawNow();
        QVERIFY(trend.view.showingEarlierSession());
        QVERIFY(trend.view.findChild<QLabel*>(QStringLiteral("trendSessionTitle"))
                    ->text()
                    .contains(QStringLiteral("COM1 站号 1")));
        const auto points = graphPoints(trend.graph(0));
        // Two readings and the gap between them; the write at 1.5 s is a mark and adds no point to
        // the curve.
        QCOMPARE(points.size(), std::size_t{3});
        QCOMPARE(points[0], (std::pair<double, double>{0, 20}));
        QVERIFY(std::isnan(points[1].second));
        QCOMPARE(points[2], (std::pair<double, double>{2, 21}));
        QCOMPARE(trend.view.spanInView().to, kBase + 2001);

        // The live readings go on being collected, and are shown again on request.
        trend.feed(registerRead(kBase + 3'601'000, {31, 60, 400, 40}));
        // Gives a redraw caused by the live read time to happen; the view must still end with the
        // earlier session, 1 ms after its read at 2 s.
        QTest::qWait(100);
        QCOMPARE(trend.view.spanInView().to, kBase + 2001);
        QCOMPARE(trend.readings.store().size(), std::size_t{2});
        trend.view.showLiveReadings();
        trend.view.redrawNow();
        QVERIFY(!trend.view.showingEarlierSession());
        QCOMPARE(graphPoints(trend.graph(0)).back(), (std::pair<double, double>{3601, 31}));
    }

    // A session handed over in parts, one a turn of the event loop: the first at once, the rest
    // after it, and none once the view is back at the live readings.
    void anEarlierSessionComesInParts() {
        ShownTrend trend;
        int parts = 0;
        trend.view.showEarlierSession(
            [&parts](kt::exchange::Observer& observer) {
                observer.exchangeEnded(registerRead(kBase + parts * 1000, {20.0 + parts}));
                return ++parts < 3;
            },
            QStringLiteral("COM1 站号 1"));
        // The first part is taken inside the call itself, before the event loop turns, so there is
        // something to draw at once.
        QCOMPARE(parts, 1);
        QTRY_COMPARE_WITH_TIMEOUT(parts, 3, 2000);
        trend.view.redrawNow();
        const auto points = graphPoints(trend.graph(0));
        QCOMPARE(points.size(), std::size_t{3});
        QCOMPARE(points.back(), (std::pair<double, double>{2, 22}));
        QCOMPARE(trend.view.spanInView().to, kBase + 2001);

        parts = 0;
        trend.view.showEarlierSession(
            [&parts](kt::exchange::Observer& observer) {
                observer.exchangeEnded(registerRead(kBase + parts * 1000, {20.0 + parts}));
                ++parts;
                // This source never ends by itself, so only showLiveReadings() can stop it. It is
                // called before the event loop turns, and the count has to stay at the one part
                // taken at once.
                return true;
            },
            QStringLiteral("COM1 站号 1"));
        trend.view.showLiveReadings();
        QTest::qWait(50);
        QCOMPARE(parts, 1);
    }

    // A span that reaches into the reads held only as blocks says so, and what the record
    // keeps of them; the newest reads alone say nothing.
    void aSpanOfReducedReadsSaysSo() {
        ShownTrend trend;
        // 10,000 reads more than the store holds singly, so the oldest must have become blocks
        // while the last minute is still held read by read.
        const auto reads = static_cast<int>(kt::trend::SeriesStore::kHeldReads + 10'000);
        for (int read = 0; read < reads; ++read) {
            trend.feed(registerRead(kBase + read * 50, {20.0 + read % 7}));
        }
        trend.view.setFollowedSpan(kt::trend::FollowedSpan::LastMinute);
        trend.view.redrawNow();
        QCOMPARE(trend.view.reducedNote(), QString());
        const auto* note = trend.view.findChild<QLabel*>(QStringLiteral("trendReducedNote"));
        QVERIFY(note->isHidden());

        trend.view.setFollowedSpan(kt::trend::FollowedSpan::WholeSession);
        trend.view.redrawNow();
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("每 256 次读取合并")),
                 qPrintable(note->text()));
        QVERIFY2(note->text().contains(QStringLiteral("不保存调试记录")), qPrintable(note->text()));
        // The spike-free values draw their whole range, reduced or not.
        QCOMPARE(trend.view.figuresInView(0).minimum, 20.0);
        QCOMPARE(trend.view.figuresInView(0).maximum, 26.0);
        QVERIFY(trend.view.figuresInView(0).reduced);

        // The note's second half depends on this answer: with every read recorded it tells where
        // the single reads can still be found.
        trend.view.setEveryReadRecorded([] { return true; });
        trend.view.redrawNow();
        QVERIFY2(note->text().contains(QStringLiteral("保存在调试记录中")),
                 qPrintable(note->text()));

        // Zoomed into a minute long ago, the reads come back from the record one by one; a
        // span a little further on is among those read already.
        std::vector<kt::trend::TimeSpan> asked;
        trend.view.setRecordedSpan([&asked](kt::trend::TimeSpan span) {
            asked.push_back(span);
            // In parts of a thousand reads.
            return [span, at = (span.from + 49) / 50 * 50](
                       kt::exchange::Observer& readings) mutable -> std::optional<bool> {
                for (int read = 0; read < 1000 && at < span.to; ++read, at += 50) {
                    readings.exchangeEnded(
                        registerRead(at, {20.0 + static_cast<double>((at - kBase) / 50 % 7)}));
                }
                // True asks to be called again, false ends the reading. A thousand reads cover 50
                // s, so even the minute in view takes more than one part.
                return at < span.to;
            };
        });
        trend.view.showSpan({kBase + 60'000, kBase + 120'000});
        trend.view.redrawNow();
        // Drawn from the blocks until all parts are read.
        QVERIFY(!trend.view.drawingRecordedReads());
        QTRY_VERIFY_WITH_TIMEOUT(trend.view.drawingRecordedReads(), 2000);
        trend.view.redrawNow();
        QCOMPARE(asked.size(), std::size_t{1});
        const auto points = graphPoints(trend.graph(0));
        // One minute at 50 ms is 1200 reads, each drawn by itself. The first is read 1200 of the
        // session, with the value 20 + 1200 % 7 = 23.
        QCOMPARE(points.size(), std::size_t{1200});
        QCOMPARE(points.front(), (std::pair<double, double>{60, 20.0 + 1200 % 7}));
        QCOMPARE(trend.view.figuresInView(0).count, std::size_t{1200});
        QVERIFY(!trend.view.figuresInView(0).reduced);
        QVERIFY2(note->text().contains(QStringLiteral("取自调试记录")), qPrintable(note->text()));
        trend.view.showSpan({kBase + 70'000, kBase + 130'000});
        trend.view.redrawNow();
        // This view ends at 130 s, ten seconds after the first one, and still asks for nothing
        // new: the first request must have reached beyond the span shown.
        QCOMPARE(asked.size(), std::size_t{1});

        // Back to the newest reads: the live ones.
        trend.view.follow();
        // The recorded reads are given up once the view is back where the live store has each
        // read.
        trend.view.redrawNow();
        QVERIFY(!trend.view.drawingRecordedReads());
    }

    // The whole program: a single read answered, then one unanswered, reach the trend as a
    // reading and a gap.
    void theProgramsReadsReachTheTrend() {
        ToolOnPty tool;
        // One register only, so the reply below fills row 0 and leaves the other rows without a
        // value.
        tool.type("txtDataLength", QStringLiteral("1"));
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame().size(), 8);
        // The two data bytes 0x0064 are 100, and row 0 counts in hundredths, so the store gets
        // 1.00.
        tool.instrument->write(QByteArray::fromHex("0103020064B9AF"));
        const auto store = [&]() -> const kt::trend::SeriesStore& {
            return tool.program->trendReadings().store();
        };
        // The bytes pass through the pseudo-terminal and the event loop, so the test has to wait
        // for the read to arrive.
        QTRY_COMPARE_WITH_TIMEOUT(store().size(), std::size_t{1}, 2000);
        QCOMPARE(store().valueAt(0, 0), 1.0f);
        // Row 1 was not asked for: the read succeeded, yet this row has no value, which differs
        // from a failed read.
        QVERIFY(std::isnan(store().valueAt(1, 0)));
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame().size(), 8);
        // No reply is written here. The read ends only when the program gives up waiting, which is
        // why this limit is longer than the one above.
        QTRY_COMPARE_WITH_TIMEOUT(store().size(), std::size_t{2}, 3000);
        QVERIFY(store().failedAt(1));
        auto* tabs = tool.program->analysis().tabs();
        QCOMPARE(tabs->tabText(tool.program->trendTab()), QStringLiteral("趋势图"));
    }

    // Two stations read in turn, as a technician with two instruments on one line does: each has
    // its own curves, named by the station, with its own values only (no jump between them).
    void twoStationsReadInTurnDrawTwoCurves() {
        ToolOnPty tool;
        tool.type("txtDataLength", QStringLiteral("1"));
        // 站 1 at 20.00 ℃, 站 2 at 30.00 ℃, each read twice, in turn.
        const QByteArray replies[] = {QByteArray::fromHex("01030207D0BBE8"),
                                      QByteArray::fromHex("0203020BB8FB06")};
        for (int read = 0; read < 4; ++read) {
            tool.type("txtStationID", QString::number(read % 2 + 1));
            tool.click("comDoOnce");
            // Checks that the request went to the station just typed before that station's reply
            // is written.
            QCOMPARE(tool.nextFrame().at(0), char(read % 2 + 1));
            tool.instrument->write(replies[read % 2]);
            // A station is added with its first read, so the four turns expect 1, 2, 2 and 2
            // stations. Waiting for this first makes the index on the next line valid.
            QTRY_COMPARE_WITH_TIMEOUT(tool.program->trendReadings().stations().size(),
                                      static_cast<std::size_t>(std::min(read + 1, 2)), 2000);
            const auto& station = tool.program->trendReadings().stations()[read % 2];
            // Each station counts its own reads: the turns expect 1, 1, 2 and 2. One store for
            // both would reach 4.
            QTRY_COMPARE_WITH_TIMEOUT(station.store.size(), std::size_t(read / 2 + 1), 2000);
        }
        // The tab has to be in front, because currentWidget() below is taken as the trend view;
        // the cast gives null for another tab.
        tool.program->analysis().bringUp(tool.program->trendTab());
        auto* view =
            qobject_cast<kt::trend::TrendView*>(tool.program->analysis().tabs()->currentWidget());
        QVERIFY(view != nullptr);
        view->redrawNow();
        QStringList drawn;
        for (int index = 0; index < view->plot()->graphCount(); ++index) {
            const QCPGraph* graph = view->plot()->graph(index);
            // Keeps the temperature curves that are drawn: hidden graphs, empty ones and those of
            // other registers are passed over, whichever index they have.
            if (!graph->visible() || graph->data()->isEmpty() ||
                !graph->name().contains(kt::registerLabel(0))) {
                continue;
            }
            QStringList values;
            for (const auto& [seconds, value] : graphPoints(graph)) {
                values << QString::number(value);
            }
            drawn << graph->name() + QStringLiteral(": ") + values.join(u' ');
        }
        QCOMPARE(drawn, (QStringList{QStringLiteral("站 1 温度值 (℃): 20 20"),
                                     QStringLiteral("站 2 温度值 (℃): 30 30")}));
        // The second argument is the position among the stations, from 0: 1 stands for 站 2 with
        // its 30 degrees and 0 for 站 1.
        QCOMPARE(view->figuresInView(0, 1).maximum, 30.0);
        QCOMPARE(view->figuresInView(0, 0).maximum, 20.0);

        // Here 1 is the station's number, not its position: 站 1 is hidden, whose temperature is
        // graph 0.
        view->setStationShown(1, false);
        view->redrawNow();
        QVERIFY(!view->plot()->graph(0)->visible());
    }

    // A read from register 8: the boxes fill from the first as ever, the trend has each
    // register under its own row, decoded by that row (the scaling factor 1.0000, not 100.00).
    void eachRegisterIsDecodedByItsOwnRow() {
        ToolOnPty tool;
        tool.type("txtStartID", QStringLiteral("8"));
        tool.type("txtDataLength", QStringLiteral("2"));
        tool.click("comDoOnce");
        // The request must name register 8 and a count of 2, since the reply itself carries no
        // register address and can be placed only by its request.
        QCOMPARE(tool.nextFrame(), QByteArray::fromHex("01030008000245C9"));
        // The data words are 0x2710 = 10000 and 0x000A = 10.
        tool.instrument->write(QByteArray::fromHex("0103042710000A7145"));
        const kt::trend::TrendRecorder& readings = tool.program->trendReadings();
        QTRY_COMPARE_WITH_TIMEOUT(readings.store().size(), std::size_t{1}, 2000);
        const kt::trend::SeriesStore& store = readings.store();
        // Row 8 counts in ten-thousandths, so 10000 is 1.0000; row 9 takes the 10 as it is.
        QCOMPARE(store.valueAt(8, 0), 1.0f);
        QCOMPARE(store.valueAt(9, 0), 10.0f);
        QVERIFY(std::isnan(store.valueAt(0, 0)));
        // The first box decodes the same word by its own row, in hundredths, and so shows 10000 as
        // 100.00. The trend must not take its values from the boxes.
        QCOMPARE(tool.program->view().valueText(0), QStringLiteral("100.00"));
    }
};

// Widgets need a full application object, which this main creates before the slots run.
QTEST_MAIN(TestTrendView)
#include "tst_trend_view.moc"
