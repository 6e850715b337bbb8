// kt_trend_benchmarks: the trend tab's redraw (reduction to pixel columns, the plot's data, the
// replot and its paint, the figures) with all ten series over 576,000 reads (8 hours at 50 ms),
// offscreen: the whole session and following the last ten minutes. Each redraw is timed on its
// own; p50_ms and p99_ms are the percentiles over every redraw of the run. Also the cost of one
// read added to the store.
#include "percentile.h"
#include "trend_feed.h"

#include "trend/trend_view.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

kt::trend::TrendRecorder& eightHours() {
    static const auto recorder = [] {
        auto made = std::make_unique<kt::trend::TrendRecorder>();
        for (int read = 0; read < kEightHoursAt50Ms; ++read) {
            made->exchangeEnded(fedRead(read));
        }
        return made;
    }();
    return *recorder;
}

void redraws(benchmark::State& state, kt::trend::FollowedSpan span) {
    kt::trend::TrendView view(eightHours());
    view.resize(900, 600);
    view.show();
    for (int row = 0; row < kt::trend::kSeriesCount; ++row) {
        view.setSeriesShown(row, true);
    }
    view.setFollowedSpan(span);
    view.redrawNow();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view.redrawNow();
        view.plot()->repaint();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["p50_ms"] = percentile(times, 0.50);
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["points"] = static_cast<double>(view.plot()->graph(0)->dataCount());
}

void BM_TrendRedrawWholeSession(benchmark::State& state) {
    redraws(state, kt::trend::FollowedSpan::WholeSession);
}
void BM_TrendRedrawLastTenMinutes(benchmark::State& state) {
    redraws(state, kt::trend::FollowedSpan::LastTenMinutes);
}

void BM_TrendAddRead(benchmark::State& state) {
    kt::trend::TrendRecorder recorder;
    const kt::exchange::Ended read = fedRead(0);
    for (auto _ : state) {
        recorder.exchangeEnded(read);
    }
}

BENCHMARK(BM_TrendRedrawWholeSession)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TrendRedrawLastTenMinutes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TrendAddRead);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
