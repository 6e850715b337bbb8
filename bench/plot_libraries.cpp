// kt_plot_library_benchmarks: the two candidate plot libraries, QCustomPlot 2.1 and Qt Charts
// 6.4, on the trend's work. Ten series over 576,000 reads (8 hours at 50 ms), reduced to a
// minimum and maximum per pixel column, are handed to the library and drawn into an image:
// what one redraw of the trend costs. Following at 50 ms is the same redraw over the last
// ten minutes, once per read. Run offscreen (QT_QPA_PLATFORM=offscreen unless set).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSeries = 10;
constexpr int kSessionReads = 576'000;
constexpr int kFollowedReads = 12'000; // ten minutes at 50 ms
constexpr double kReadMs = 50.0;
constexpr QSize kPlotSize(1000, 500);

// The reduced points of one series: two per pixel column (minimum, maximum).
struct Reduced {
    // Indexed by series, then by point; both lists of a series have the same length, and the keys
    // are seconds in ascending order, each one twice.
    std::vector<QVector<double>> keys;
    std::vector<QVector<double>> values;
};

// A made-up but repeatable reading: the series sit 5 apart from 20 to 65, each swinging slowly by
// 2, with a ripple of 0.05 from read to read that keeps a column's minimum and maximum apart.
double readingAt(int series, int read) {
    const double seconds = read * kReadMs / 1000.0;
    return 20.0 + series * 5.0 + 2.0 * std::sin(seconds / (300.0 + 40.0 * series)) +
           0.05 * std::sin(read * 1.7 + series);
}

Reduced reduce(int reads, int columns) {
    Reduced reduced;
    reduced.keys.resize(kSeries);
    reduced.values.resize(kSeries);
    for (int series = 0; series < kSeries; ++series) {
        for (int column = 0; column < columns; ++column) {
            // A column's last is the next one's first, so no read is skipped or counted twice:
            // with 576,000 reads in 1000 columns, column 1 covers 576 to 1151. The product is
            // widened because it would pass the range of a 32-bit int from about 3,700 columns on.
            const int first = static_cast<int>(static_cast<long long>(reads) * column / columns);
            const int last =
                static_cast<int>(static_cast<long long>(reads) * (column + 1) / columns);
            double low = readingAt(series, first);
            double high = low;
            for (int read = first + 1; read < last; ++read) {
                const double value = readingAt(series, read);
                low = std::min(low, value);
                high = std::max(high, value);
            }
            // Both points take the time of the column's first read, 28.8 s for read 576, so a
            // library draws the column as a vertical stroke from low to high.
            const double key = first * kReadMs / 1000.0;
            reduced.keys[series] << key << key;
            reduced.values[series] << low << high;
        }
    }
    return reduced;
}

class CustomPlotFixture {
public:
    CustomPlotFixture() {
        plot_.resize(kPlotSize);
        plot_.setNotAntialiasedElements(QCP::aeAll);
        for (int series = 0; series < kSeries; ++series) {
            QCPGraph* graph = plot_.addGraph();
            // Hues step by 36 degrees and end at 324; an eleventh series would reach 360, outside
            // the 0 to 359 that fromHsv takes.
            graph->setPen(QPen(QColor::fromHsv(series * 36, 200, 200)));
            graph->setAdaptiveSampling(false); // the data is reduced already
        }
        // This ticker reads keys as seconds since the epoch, so keys counted from 0 are labelled
        // as times just after it.
        plot_.xAxis->setTicker(QSharedPointer<QCPAxisTickerDateTime>::create());
    }
    void draw(const Reduced& reduced) {
        for (int series = 0; series < kSeries; ++series) {
            // The last argument promises keys already in ascending order, which spares a sort;
            // reduce() keeps that promise.
            plot_.graph(series)->setData(reduced.keys[series], reduced.values[series], true);
        }
        plot_.rescaleAxes();
        // replot() draws the plot into its own buffers, and render() below only copies them to the
        // image, so without it the new data would not appear.
        plot_.replot(QCustomPlot::rpImmediateRefresh);
        QPainter painter(&image_);
        plot_.render(&painter);
    }

private:
    QCustomPlot plot_;
    QImage image_{kPlotSize, QImage::Format_ARGB32_Premultiplied};
};

// The view owns the chart, and the chart owns the axes and series added to it, so the raw pointers
// kept here stay valid as long as view_ does and are not deleted.
class ChartsFixture {
public:
    ChartsFixture() {
        view_.resize(kPlotSize);
        auto* chart = new QChart;
        chart->legend()->hide();
        auto* time = new QValueAxis;
        auto* value = new QValueAxis;
        chart->addAxis(time, Qt::AlignBottom);
        chart->addAxis(value, Qt::AlignLeft);
        for (int series = 0; series < kSeries; ++series) {
            auto* line = new QLineSeries;
            // The series has to be in the chart before it can be attached to the chart's axes.
            chart->addSeries(line);
            line->attachAxis(time);
            line->attachAxis(value);
            series_.push_back(line);
        }
        time_ = time;
        value_ = value;
        view_.setChart(chart);
    }
    void draw(const Reduced& reduced) {
        // Start values beyond any reading, so that the first point replaces both; the limits then
        // span all series, since they share one value axis.
        double low = 1e300;
        double high = -1e300;
        for (int series = 0; series < kSeries; ++series) {
            QList<QPointF> points;
            points.reserve(reduced.keys[series].size());
            for (qsizetype i = 0; i < reduced.keys[series].size(); ++i) {
                // Pairing keys with values happens on each redraw and so counts in the measured
                // time.
                points.append(QPointF(reduced.keys[series][i], reduced.values[series][i]));
                low = std::min(low, reduced.values[series][i]);
                high = std::max(high, reduced.values[series][i]);
            }
            // Replacing all points at once notifies the chart once, not once per point.
            series_[series]->replace(points);
        }
        // Series 0 stands for all, as reduce() gives each the same keys; it must have at least one
        // point. For the whole session the range is 0 to 28,771.2 s.
        time_->setRange(reduced.keys[0].front(), reduced.keys[0].back());
        value_->setRange(low, high);
        QPainter painter(&image_);
        view_.render(&painter);
    }

private:
    QChartView view_;
    std::vector<QLineSeries*> series_;
    QValueAxis* time_ = nullptr;
    QValueAxis* value_ = nullptr;
    QImage image_{kPlotSize, QImage::Format_ARGB32_Premultiplied};
};

template <typename Fixture> void redraw(benchmark::State& state, int reads) {
    // Reducing the reads and building the fixture stay outside the loop and are not timed; each
    // iteration hands over the same data again.
    const Reduced reduced = reduce(reads, kPlotSize.width());
    Fixture fixture;
    for (auto _ : state) {
        fixture.draw(reduced);
    }
}

void BM_CustomPlotSession(benchmark::State& state) {
    redraw<CustomPlotFixture>(state, kSessionReads);
}
void BM_ChartsSession(benchmark::State& state) {
    redraw<ChartsFixture>(state, kSessionReads);
}
// Here a column covers 12 reads instead of 576, but the library still gets 2000 points per series,
// so only the shape of the curves differs from the session runs.
void BM_CustomPlotFollowing(benchmark::State& state) {
    redraw<CustomPlotFixture>(state, kFollowedReads);
}
void BM_ChartsFollowing(benchmark::State& state) {
    redraw<ChartsFixture>(state, kFollowedReads);
}

// The 99th percentile of the repetitions' mean times (run with --benchmark_repetitions=N).
double percentile99(const std::vector<double>& times) {
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, counted from 1: ten times give ceil(9.9) = 10, the largest. Below 100
    // repetitions the result is always the largest; `times` must not be empty.
    const auto rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

BENCHMARK(BM_CustomPlotSession)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("p99", percentile99);
BENCHMARK(BM_ChartsSession)->Unit(benchmark::kMillisecond)->ComputeStatistics("p99", percentile99);
BENCHMARK(BM_CustomPlotFollowing)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("p99", percentile99);
BENCHMARK(BM_ChartsFollowing)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("p99", percentile99);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Set before QApplication is constructed, because that is when Qt picks its platform
        // plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Must exist before the benchmarks run, since their fixtures create widgets; it also takes
    // Qt's own options out of argv before the library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
