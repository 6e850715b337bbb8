// One read's window work on a real X display (the xcb platform): the real program, COM1 on a
// pseudo-terminal whose master side plays the instrument. Each iteration clicks the single read
// and answers with a 25-byte reply whose ten registers all differ from the last, in one of two
// ways: at once, as an instrument behind a fast line does, so that request and reply reach the
// screen in the same frame (the receive text, the boxes and both counts); or only once the
// request has been shown (txtState emptied, the yellow lamp, the attempt count), as at 9600
// baud, so that the reply takes a frame of its own (the receive text, the boxes, the receive
// count, the green lamp). Timed: the whole read, frames' waits included; counters: the
// process's CPU time per read (with the X connection's reader thread) and the repaint passes.
//
//   kt_window_benchmarks [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
//
// Without a display (DISPLAY unset or unreachable) it says so and runs nothing: it is a
// benchmark, not a test.
#include "process_usage.h"
#include "program_on_line.h"
#include "replies.h"

#include "ui/window_system_setup.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class RepaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            yellowPaints += watched == yellow ? 1 : 0;
            greenPaints += watched == green ? 1 : 0;
            receivedPaints += watched == receivedCount ? 1 : 0;
        } else if (event->type() == QEvent::UpdateRequest && watched == window) {
            ++passes;
        }
        return false;
    }
    QObject* yellow = nullptr;
    QObject* green = nullptr;
    QObject* receivedCount = nullptr;
    QObject* window = nullptr;
    long yellowPaints = 0;
    long greenPaints = 0;
    long receivedPaints = 0;
    long passes = 0;
};

class ProgramOnDisplay {
public:
    ProgramOnDisplay() {
        wakeUp_.start(100);
        if (!line_.openFailure().isEmpty()) {
            return;
        }
        kt::MainWindow& window = line_.program->window();
        watch_.yellow = window.findChild<QLabel*>(QStringLiteral("ImgYellow"));
        watch_.green = window.findChild<QLabel*>(QStringLiteral("imgConnected"));
        watch_.receivedCount = window.findChild<QLabel*>(QStringLiteral("lblErrCounter"));
        watch_.window = &window;
        QCoreApplication::instance()->installEventFilter(&watch_);
        // The window is on the screen and painted before the first read.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (watch_.greenPaints == 0 && Clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (watch_.greenPaints == 0) {
            error_ = "the window was not painted";
        }
    }
    ~ProgramOnDisplay() { QCoreApplication::instance()->removeEventFilter(&watch_); }

    std::string error() const {
        const QString failure = line_.openFailure();
        return failure.isEmpty() ? error_ : failure.toStdString();
    }
    long passes() const { return watch_.passes; }

    // When the instrument answers: at once, or once the request is on the screen.
    enum class Answer { AtOnce, AfterRequestShown };

    // One read: the click, the request on the line, the reply, and the repaints that show them.
    // Every wait sleeps in the event loop, so that the process's CPU time is the read's work.
    bool read(const kt::bench::RegisterReply& reply, Answer answer) {
        const long yellow = watch_.yellowPaints;
        const long receivedPaints = watch_.receivedPaints;
        const int received = line_.program->controller().RecvCount;
        line_.program->controller().comDoOnceClick();
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        if (!takeRequest()) {
            return false;
        }
        while (answer == Answer::AfterRequestShown && watch_.yellowPaints == yellow) {
            if (!waitForEvents(deadline)) {
                return false;
            }
        }
        if (::write(line_.instrument->masterFd(), reply.data(), reply.size()) !=
            static_cast<ssize_t>(reply.size())) {
            return false;
        }
        while (line_.program->controller().RecvCount == received ||
               watch_.receivedPaints == receivedPaints) {
            if (!waitForEvents(deadline)) {
                return false;
            }
        }
        return line_.messages.shown.isEmpty();
    }

private:
    // The click has written the 8-byte request; it is read off the instrument's side.
    bool takeRequest() {
        char request[64];
        ssize_t got = 0;
        while (got < 8) {
            pollfd line{line_.instrument->masterFd(), POLLIN, 0};
            if (::poll(&line, 1, 2000) != 1) {
                return false;
            }
            const ssize_t n =
                ::read(line_.instrument->masterFd(), request + got, sizeof request - got);
            got += std::max<ssize_t>(n, 0);
        }
        return true;
    }

    // One pass of the event loop, asleep until something happens (the wake-up timer bounds it).
    bool waitForEvents(Clock::time_point deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return Clock::now() <= deadline;
    }

    ProgramOnLine line_;
    std::string error_;
    RepaintWatch watch_;
    QTimer wakeUp_;
};

void BM_OneRead_WindowOnX(benchmark::State& state, ProgramOnDisplay::Answer answer) {
    ProgramOnDisplay fixture;
    if (!fixture.error().empty()) {
        state.SkipWithError(fixture.error().c_str());
        return;
    }
    const auto replies = kt::bench::varyingReplies(64);
    std::size_t next = 0;
    const long passesBefore = fixture.passes();
    const ProcessUsage before = processUsageNow();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!fixture.read(replies[next], answer)) {
            state.SkipWithError("the read was not answered and shown");
            return;
        }
        next = (next + 1) % replies.size();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const ProcessUsage after = processUsageNow();
    state.counters["cpu_us"] = benchmark::Counter((after.cpuSeconds() - before.cpuSeconds()) * 1e6,
                                                  benchmark::Counter::kAvgIterations);
    state.counters["passes"] = benchmark::Counter(
        static_cast<double>(fixture.passes() - passesBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_OneRead_WindowOnX, answered_at_once, ProgramOnDisplay::Answer::AtOnce)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneRead_WindowOnX, answered_after_request_shown,
                  ProgramOnDisplay::Answer::AfterRequestShown)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "kt_window_benchmarks: no X display (DISPLAY is not set); nothing "
                             "measured\n");
        return 0;
    }
    // Offscreen only when the display cannot be reached, to say so instead of aborting.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;offscreen"));
    kt::prepareWindowSystem();
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != u"xcb") {
        std::fprintf(stderr,
                     "kt_window_benchmarks: the X display %s cannot be reached; nothing "
                     "measured\n",
                     qgetenv("DISPLAY").constData());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
