// Micro-benchmarks: the CRC, a request frame with its text, the register decoder, and the real
// program's receive handler for a 25-byte reply, its window offscreen and COM1 on a
// pseudo-terminal whose master side plays the instrument.
//
//   kt_benchmarks [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
#include "program_on_line.h"
#include "replies.h"

#include "modbus/crc16.h"
#include "modbus/hex_text.h"
#include "modbus/request_frame.h"
#include "operations/register_table.h"
#include "ui/program.h"
#include "ui/window_system_setup.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The read of ten registers from address 1 that the program sends.
constexpr kt::RequestFrame kReadTen{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};

void BM_Crc16_RequestFrame(benchmark::State& state) {
    kt::RequestFrame frame = kReadTen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        const kt::CrcBytes crc = kt::Crc16(frame, 5);
        benchmark::DoNotOptimize(crc);
        ++frame[3];
    }
}
BENCHMARK(BM_Crc16_RequestFrame);

void BM_Crc16Value_WholeFrame(benchmark::State& state) {
    kt::RequestFrame frame = kReadTen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        const std::uint16_t crc = kt::crc16Value(frame);
        benchmark::DoNotOptimize(crc);
        ++frame[3];
    }
}
BENCHMARK(BM_Crc16Value_WholeFrame);

void BM_CompleteFrameWithRequestText(benchmark::State& state) {
    kt::FrameBody body{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    for (auto _ : state) {
        benchmark::DoNotOptimize(body);
        kt::CrcBytes crc;
        const kt::RequestFrame frame = kt::completeFrame(body, &crc);
        std::string text = kt::requestText(frame);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(crc);
        ++body[3];
    }
}
BENCHMARK(BM_CompleteFrameWithRequestText);

void BM_DecodeRegisterReply_25Bytes(benchmark::State& state) {
    const auto replies = kt::bench::varyingReplies(64);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& reply = replies[next];
        next = (next + 1) % replies.size();
        auto decoded = kt::decodeRegisterReply(reply);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeRegisterReply_25Bytes);

void BM_ReceiveText_25Bytes(benchmark::State& state) {
    const auto replies = kt::bench::varyingReplies(64);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& reply = replies[next];
        next = (next + 1) % replies.size();
        std::string text = kt::receiveText(reply);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReceiveText_25Bytes);

// --- The receive handler inside the real program -------------------------------------------

// Fixed, because a manual time near zero would make the library ask for ever more iterations.
constexpr benchmark::IterationCount kProgramIterations = 2000;

// Counts paint events of the widgets of one window.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (watched == watchedBox) {
                ++boxPaints;
            }
        }
        return false;
    }
    QObject* watchedBox = nullptr;
    long paints = 0;
    long boxPaints = 0;
};

// The program with COM1 on a pseudo-terminal, set up once for all the handler benchmarks: one
// read is clicked so that the program expects a 25-byte register reply from then on.
class ProgramOnPty {
public:
    // Made on first use; released by main() while the application still exists.
    static ProgramOnPty& instance() {
        if (!fixture_) {
            fixture_.reset(new ProgramOnPty);
        }
        return *fixture_;
    }
    static void release() { fixture_.reset(); }
    bool ready() const { return error().empty(); }
    std::string error() const {
        const QString failure = line_.openFailure();
        return failure.isEmpty() ? error_ : failure.toStdString();
    }

    int received() const { return line_.program->controller().RecvCount; }

    // Which replies the next iterations write: all ten registers changing, or only the first.
    enum class Replies { Varying, Drifting };
    void use(Replies kind) { ring_ = kind == Replies::Varying ? &varying_ : &drifting_; }

    // The next reply of the ring in use; the position is kept across benchmark runs, so that
    // every reply differs from the one the window shows.
    const kt::bench::RegisterReply& nextReply() {
        std::size_t& next = ring_ == &varying_ ? nextVarying_ : nextDrifting_;
        last_ = &(*ring_)[next];
        next = (next + 1) % ring_->size();
        return *last_;
    }
    const kt::bench::RegisterReply& lastReply() const { return *last_; }
    int messages() const { return static_cast<int>(line_.messages.shown.size()); }
    PaintCounter& paints() { return paints_; }

    void writeReply(const kt::bench::RegisterReply& reply) {
        std::size_t done = 0;
        while (done < reply.size()) {
            const ssize_t n =
                ::write(line_.instrument->masterFd(), reply.data() + done, reply.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            }
        }
    }

    // Waits until written bytes can be read on the program's side of the line, without
    // taking them.
    bool awaitArrival() const {
        pollfd line{line_.instrument->slaveFd(), POLLIN, 0};
        return ::poll(&line, 1, 2000) == 1;
    }

    // Runs passes of the event loop until the receive count has grown past `before`. One pass
    // delivers what has arrived on the line, so the repaint that the handler asks for is left
    // to a later pass. What the handler has shown goes to the window at once, as at the end of
    // its frame: the time holds that work, not the wait for the frame's end.
    bool processUntilReceived(int before) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (received() == before) {
            onePass();
            if (Clock::now() > deadline) {
                return false;
            }
        }
        line_.program->view().showNow();
        return true;
    }

    // Runs passes of the event loop until the first value box has been painted again.
    bool processUntilRepainted(long boxPaintsBefore) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (paints_.boxPaints == boxPaintsBefore) {
            onePass();
            if (Clock::now() > deadline) {
                return false;
            }
        }
        return true;
    }

    // The program's value boxes after the last reply, as a check that it was decoded.
    QString valueText(int row) const { return line_.program->window().valueText(row); }

private:
    // One pass of the event loop, waiting for something to do (the wake-up timer bounds it).
    static void onePass() {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }

    ProgramOnPty() {
        wakeUp_.start(100);
        if (!line_.openFailure().isEmpty()) {
            return;
        }
        auto* box = line_.program->window().findChild<QLineEdit*>(QStringLiteral("txtValue(0)"));
        paints_.watchedBox = box;
        for (QWidget* widget : line_.program->window().findChildren<QWidget*>()) {
            widget->installEventFilter(&paints_);
        }
        line_.program->window().installEventFilter(&paints_);

        // One read: the program now expects a 25-byte reply and decodes registers.
        line_.program->controller().comDoOnceClick();
        char request[64];
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        ssize_t got = 0;
        while (got < 8 && Clock::now() < deadline) {
            const ssize_t n =
                ::read(line_.instrument->masterFd(), request + got, sizeof request - got);
            if (n > 0) {
                got += n;
            } else {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
        }
        if (got != 8) {
            error_ = "the program sent no read request";
        }
        if (!line_.messages.shown.isEmpty()) {
            error_ =
                "the program showed a message: " + line_.messages.shown.last().text.toStdString();
        }
    }

    static inline std::unique_ptr<ProgramOnPty> fixture_;
    std::vector<kt::bench::RegisterReply> varying_ = kt::bench::varyingReplies(64);
    std::vector<kt::bench::RegisterReply> drifting_ = kt::bench::driftingReplies(64);
    std::vector<kt::bench::RegisterReply>* ring_ = &varying_;
    std::size_t nextVarying_ = 0;
    std::size_t nextDrifting_ = 0;
    const kt::bench::RegisterReply* last_ = &varying_[0];
    ProgramOnLine line_;
    std::string error_;
    PaintCounter paints_;
    QTimer wakeUp_;
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void reportPaints(benchmark::State& state, ProgramOnPty& fixture, long paintsBefore) {
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(fixture.paints().paints - paintsBefore),
                           benchmark::Counter::kAvgIterations);
}

// The program, answering with `replies`; null, with the benchmark failed, when it did not start.
ProgramOnPty* programAnswering(benchmark::State& state, ProgramOnPty::Replies replies) {
    ProgramOnPty& fixture = ProgramOnPty::instance();
    if (!fixture.ready()) {
        state.SkipWithError(fixture.error().c_str());
        return nullptr;
    }
    fixture.use(replies);
    return &fixture;
}

// The program's benchmarks time each reply themselves, over a fixed number of replies.
void timedByHand(benchmark::internal::Benchmark* run) {
    run->UseManualTime()->Iterations(kProgramIterations)->Unit(benchmark::kMicrosecond);
}

bool checkDecoded(benchmark::State& state, ProgramOnPty& fixture) {
    const QString expected =
        fixture.lastReply()[21] == 0x25 ? QStringLiteral("9600") : QStringLiteral("4800");
    if (fixture.valueText(9) != expected || fixture.messages() != 0) {
        state.SkipWithError("the reply was not decoded into the boxes");
        return false;
    }
    return true;
}

// Reply written to the line, then the event loop until the handler has run and the changed
// boxes have been repainted: the whole path of one reply through the program.
void BM_ReceiveHandler_OverPty_WithRepaint(benchmark::State& state, ProgramOnPty::Replies replies) {
    ProgramOnPty* program = programAnswering(state, replies);
    if (program == nullptr) {
        return;
    }
    ProgramOnPty& fixture = *program;
    const long paintsBefore = fixture.paints().paints;
    double handled = 0;
    for (auto _ : state) {
        const auto& reply = fixture.nextReply();
        const int before = fixture.received();
        const long boxPaints = fixture.paints().boxPaints;
        const auto start = Clock::now();
        fixture.writeReply(reply);
        if (!fixture.processUntilReceived(before)) {
            state.SkipWithError("no receive event");
            return;
        }
        const auto received = Clock::now();
        if (!fixture.processUntilRepainted(boxPaints)) {
            state.SkipWithError("the boxes were not repainted");
            return;
        }
        const auto end = Clock::now();
        handled += seconds(received - start);
        state.SetIterationTime(seconds(end - start));
    }
    state.counters["to_handled_us"] =
        benchmark::Counter(handled * 1e6, benchmark::Counter::kAvgIterations);
    reportPaints(state, fixture, paintsBefore);
    checkDecoded(state, fixture);
}
BENCHMARK_CAPTURE(BM_ReceiveHandler_OverPty_WithRepaint, ten_boxes_change,
                  ProgramOnPty::Replies::Varying)
    ->Apply(timedByHand);
BENCHMARK_CAPTURE(BM_ReceiveHandler_OverPty_WithRepaint, one_box_changes,
                  ProgramOnPty::Replies::Drifting)
    ->Apply(timedByHand);

// The reply already waits on the program's side of the line; timed: the event loop until the
// receive handler has run (read of the bytes, hex text, ten boxes, counters, lamp). The repaint
// that follows is left out of the time (see the next benchmark).
void BM_ReceiveHandler_PreBuffered(benchmark::State& state, ProgramOnPty::Replies replies) {
    ProgramOnPty* program = programAnswering(state, replies);
    if (program == nullptr) {
        return;
    }
    ProgramOnPty& fixture = *program;
    for (auto _ : state) {
        const auto& reply = fixture.nextReply();
        const int before = fixture.received();
        const long boxPaints = fixture.paints().boxPaints;
        fixture.writeReply(reply);
        if (!fixture.awaitArrival()) {
            state.SkipWithError("the reply did not arrive");
            return;
        }
        const auto start = Clock::now();
        if (!fixture.processUntilReceived(before)) {
            state.SkipWithError("no receive event");
            return;
        }
        state.SetIterationTime(seconds(Clock::now() - start));
        // Untimed: let the window repaint before the next reply.
        if (!fixture.processUntilRepainted(boxPaints)) {
            state.SkipWithError("the boxes were not repainted");
            return;
        }
    }
    checkDecoded(state, fixture);
}
BENCHMARK_CAPTURE(BM_ReceiveHandler_PreBuffered, ten_boxes_change, ProgramOnPty::Replies::Varying)
    ->Apply(timedByHand);
BENCHMARK_CAPTURE(BM_ReceiveHandler_PreBuffered, one_box_changes, ProgramOnPty::Replies::Drifting)
    ->Apply(timedByHand);

// Timed: only the repaint of the window after the handler has run for a changed reply.
void BM_ReceiveHandler_RepaintOnly(benchmark::State& state, ProgramOnPty::Replies replies) {
    ProgramOnPty* program = programAnswering(state, replies);
    if (program == nullptr) {
        return;
    }
    ProgramOnPty& fixture = *program;
    const long paintsBefore = fixture.paints().paints;
    for (auto _ : state) {
        const auto& reply = fixture.nextReply();
        const int before = fixture.received();
        const long boxPaints = fixture.paints().boxPaints;
        fixture.writeReply(reply);
        if (!fixture.processUntilReceived(before)) {
            state.SkipWithError("no receive event");
            return;
        }
        const auto start = Clock::now();
        if (!fixture.processUntilRepainted(boxPaints)) {
            state.SkipWithError("the boxes were not repainted");
            return;
        }
        state.SetIterationTime(seconds(Clock::now() - start));
    }
    reportPaints(state, fixture, paintsBefore);
    checkDecoded(state, fixture);
}
BENCHMARK_CAPTURE(BM_ReceiveHandler_RepaintOnly, ten_boxes_change, ProgramOnPty::Replies::Varying)
    ->Apply(timedByHand);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kt::prepareWindowSystem();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ProgramOnPty::release();
    return 0;
}
