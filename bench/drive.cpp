// kt4400r-drive: the real program (kt::Program, the same wiring as kt4400r-tool's main), driven
// from the command line so that scripts can take its figures. COM1 is the device named by
// KT4400R_COM1, as in the program. Without QT_QPA_PLATFORM the window is offscreen. Messages
// are recorded and counted instead of shown. Results are printed as key=value lines.
//
//   kt4400r-drive start
//       Quits as soon as the window has been shown (first paint done), printing the time
//       from main() and, as absolute CLOCK_MONOTONIC nanoseconds, when main() was entered and
//       when the window was shown, so that a caller can measure from before it spawned us.
//   kt4400r-drive idle [--seconds S]
//       Starts, stays idle S seconds (default 2), prints the resident memory.
//   kt4400r-drive poll --interval MS --seconds S [--preset-count N] [--hidden] [--analysis]
//                      [--traffic-log FILE]
//       Starts, types MS into txtTimerSet, clicks the start of polling, polls for S seconds,
//       stops, waits for the last reply, and prints the attempts, replies, decoded replies and
//       the CPU time used while polling. --preset-count sets the counters to N right after the
//       start, to reach the attempt counter's wrap at 65535 without polling for an hour.
//       --hidden hides the window once started, so that nothing is painted: the difference to
//       a run with the window shown is what painting costs. The paints while polling are
//       tallied by widget, and the window's repaint passes counted. --trend shows the second
//       window at the trend tab, following the readings, beside the main window: the
//       difference to a run without it is what the trend costs; --trend-span N follows the
//       last minute (0), ten minutes (1, the default), hour (2) or the whole session (3).
//       --screenshot PATH saves the screen as PNG when the polling has stopped (under Xvfb:
//       what the display showed). --analysis shows the second window at its "通信记录" tab
//       beside the main one, following the newest exchange; --traffic-log FILE appends every
//       exchange to FILE, as the tool's option of that name. --record FILE keeps the
//       commissioning record in FILE as kt4400r-tool does by default; without it nothing is
//       recorded, as with kt4400r-tool --no-record. --record-server URI shares that record
//       with the server, as the tool's option of that name.
//       --redraws N (with --trend), once the polling
//       has stopped, times N redraws of the trend over the whole session and N over its oldest
//       three minutes (read long ago, so reduced in a long session), printing each one's p50 and
//       p99, and prints the resident memory at the polling's start too.
//       --language en|zh_CN shows the program in
//       that language; without it, in the locale's, as kt4400r-tool chooses it, with the same
//       catalogues loaded. --tab N shows the second window at its tab N (0 the traffic log to
//       4 the calibration), as the screenshots of each tab want.
#include "percentile.h"
#include "process_usage.h"

#include "core/message_sink.h"
#include "modbus/hex_text.h"
#include "modbus/instrument_protocol.h"
#include "trend/trend_view.h"
#include "ui/program.h"
#include "ui/translation.h"
#include "ui/window_system_setup.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t realtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t boottimeNs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// When the kernel started this process, from /proc/self/stat (clock ticks since boot, so only
// to 1/CLK_TCK of a second), in CLOCK_BOOTTIME nanoseconds.
std::optional<std::int64_t> processStartBoottimeNs() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Field 3 (state) is the first after the name; starttime is field 22.
    for (int index = 3; index <= 22; ++index) {
        if (!(fields >> field)) {
            return std::nullopt;
        }
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    return static_cast<std::int64_t>(std::stoll(field) * (1'000'000'000 / ticks));
}

class CountingSink : public kt::MessageSink {
public:
    void showMessage(const kt::Message& message) override {
        ++shown;
        std::fprintf(stderr, "kt4400r-drive: message: %s\n", message.text.toUtf8().constData());
    }
    int shown = 0;
};

// Notes the first paint of the window; the window counts as shown once that paint has been
// done, i.e. at the next pass of the event loop.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && exposedNs == 0) {
            exposedNs = monotonicNs();
        }
        if (event->type() == QEvent::Paint && paintedNs == 0) {
            paintedNs = monotonicNs();
            QTimer::singleShot(0, [this] {
                shownNs = monotonicNs();
                QCoreApplication::quit();
            });
        }
        return false;
    }
    std::int64_t exposedNs = 0;
    std::int64_t paintedNs = 0;
    std::int64_t shownNs = 0;
};

// Counts the paint events of each widget while polling, to show what a read repaints, and the
// repaint passes: each update request of the window paints what is due and sends it to the
// window system in one go.
class PaintTally : public QObject {
public:
    explicit PaintTally(QObject* window) : window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (counting && event->type() == QEvent::UpdateRequest && watched == window_) {
            ++passes;
        }
        if (counting && event->type() == QEvent::Paint) {
            const QString name = watched->objectName();
            ++paints[name.isEmpty() ? QString::fromLatin1(watched->metaObject()->className())
                                    : name];
        }
        return false;
    }
    // Widgets by paints, most painted first, as "name:count,...".
    std::string summary() const {
        std::vector<std::pair<long, QString>> ranked;
        for (auto it = paints.cbegin(); it != paints.cend(); ++it) {
            ranked.emplace_back(it.value(), it.key());
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::string text;
        for (const auto& [count, name] : ranked) {
            if (!text.empty()) {
                text.push_back(',');
            }
            text.append(name.toStdString()).push_back(':');
            text.append(std::to_string(count));
        }
        return text;
    }
    long total() const {
        long sum = 0;
        for (const long count : paints) {
            sum += count;
        }
        return sum;
    }
    bool counting = false;
    long passes = 0;
    QHash<QString, long> paints;

private:
    QObject* window_;
};

void printMs(const char* key, std::int64_t ns) {
    std::printf("%s=%.3f\n", key, ns / 1e6);
}

int usage() {
    std::fprintf(
        stderr,
        "usage: kt4400r-drive start\n"
        "       kt4400r-drive idle [--seconds S]\n"
        "       kt4400r-drive poll --interval MS --seconds S [--preset-count N] [--hidden]\n"
        "                          [--trend [--trend-span 0-3]] [--screenshot PATH]\n"
        "                          [--analysis] [--traffic-log FILE] [--record FILE]\n"
        "                          [--record-server URI] [--redraws N]\n"
        "       (each also [--language en|zh_CN]; poll also [--tab N])\n");
    return 2;
}

struct Options {
    std::string mode;
    double seconds = 2;
    int interval = 50;
    long presetCount = 0;
    bool hidden = false;
    bool trend = false;
    int trendSpan = -1;
    std::string screenshot;
    bool analysis = false;
    std::string trafficLog;
    std::string record;
    std::string recordServer;
    int redraws = 0;
    std::optional<kt::Language> language;
    int tab = -1;
};

std::optional<Options> parse(int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    Options options;
    options.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--hidden" || arg == "--trend") {
            (arg == "--hidden" ? options.hidden : options.trend) = true;
            continue;
        }
        if (arg == "--analysis") {
            options.analysis = true;
            continue;
        }
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const char* value = argv[++i];
        if (arg == "--seconds") {
            options.seconds = std::atof(value);
        } else if (arg == "--interval") {
            options.interval = std::atoi(value);
        } else if (arg == "--preset-count") {
            options.presetCount = std::atol(value);
        } else if (arg == "--trend-span") {
            options.trendSpan = std::atoi(value);
        } else if (arg == "--screenshot") {
            options.screenshot = value;
        } else if (arg == "--traffic-log") {
            options.trafficLog = value;
        } else if (arg == "--record") {
            options.record = value;
        } else if (arg == "--record-server") {
            options.recordServer = value;
        } else if (arg == "--redraws") {
            options.redraws = std::atoi(value);
        } else if (arg == "--tab") {
            options.tab = std::atoi(value);
        } else if (arg == "--language") {
            options.language = kt::languageNamed(QString::fromLocal8Bit(value));
            if (!options.language) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (options.mode != "start" && options.mode != "idle" && options.mode != "poll") {
        return std::nullopt;
    }
    return options;
}

int runStart(QApplication& app, std::int64_t mainNs) {
    CountingSink sink;
    kt::Program program(&sink);
    FirstPaint watch;
    program.window().installEventFilter(&watch);
    program.start();
    if (QWindow* handle = program.window().windowHandle()) {
        handle->installEventFilter(&watch);
    }
    QTimer::singleShot(10'000, &app, [] { QCoreApplication::exit(1); });
    const int code = QApplication::exec();
    if (code != 0 || watch.shownNs == 0) {
        std::fprintf(stderr, "kt4400r-drive: the window was not shown\n");
        return 1;
    }
    const auto started = processStartBoottimeNs();
    std::printf("main_monotonic_ns=%lld\n", static_cast<long long>(mainNs));
    std::printf("shown_monotonic_ns=%lld\n", static_cast<long long>(watch.shownNs));
    if (watch.exposedNs != 0) {
        printMs("main_to_exposed_ms", watch.exposedNs - mainNs);
    }
    printMs("main_to_first_paint_ms", watch.paintedNs - mainNs);
    printMs("main_to_shown_ms", watch.shownNs - mainNs);
    if (started) {
        // Coarse: the kernel keeps the start time in clock ticks.
        const std::int64_t shownBoot = boottimeNs() - (monotonicNs() - watch.shownNs);
        printMs("exec_to_shown_coarse_ms", shownBoot - *started);
    }
    std::printf("port_open=%d\n", program.comm().portOpen() ? 1 : 0);
    std::printf("messages=%d\n", sink.shown);
    return 0;
}

int runIdle(QApplication& app, const Options& options) {
    CountingSink sink;
    kt::Program program(&sink);
    program.start();
    QTimer::singleShot(static_cast<int>(options.seconds * 1000), Qt::PreciseTimer, &app,
                       &QCoreApplication::quit);
    QApplication::exec();
    const ProcessUsage cpu = processUsageNow();
    std::printf("vmrss_kb=%ld\n", residentKbNow());
    std::printf("maxrss_kb=%ld\n", cpu.maxRssKb);
    std::printf("cpu_s=%.6f\n", cpu.user + cpu.system);
    std::printf("port_open=%d\n", program.comm().portOpen() ? 1 : 0);
    std::printf("messages=%d\n", sink.shown);
    return 0;
}

// A click with the mouse: the button takes the focus (so no text box's caret blinks while
// polling, as at the bench) and is clicked.
void clickLikeTheOperator(kt::Program& program, const char* name) {
    auto* button = program.window().findChild<QPushButton*>(QString::fromLatin1(name));
    button->setFocus(Qt::MouseFocusReason);
    button->click();
}

// The attempt counter lblCounter as a number, as the controller last set it.
long counterValue(kt::Program& program) {
    return program.view().text(kt::Field::Counter).toLong();
}

// `count` redraws of the trend over `span`, each with its paint; prints their p50 and p99.
void timeRedraws(kt::trend::TrendView& view, kt::trend::TimeSpan span, int count,
                 const char* name) {
    view.showSpan(span);
    std::vector<double> times;
    for (int redraw = 0; redraw < count; ++redraw) {
        const std::int64_t start = monotonicNs();
        view.redrawNow();
        view.plot()->repaint();
        times.push_back(static_cast<double>(monotonicNs() - start) / 1e6);
    }
    std::printf("redraw_%s_p50_ms=%.3f\n", name, percentile(times, 0.50));
    std::printf("redraw_%s_p99_ms=%.3f\n", name, percentile(times, 0.99));
}

int runPoll(QApplication& app, const Options& options) {
    CountingSink sink;
    kt::Program program(&sink);
    program.offerLanguageChoice(*options.language);
    if (!options.record.empty()) {
        program.recordTo(QString::fromStdString(options.record));
        if (!options.recordServer.empty()) {
            program.shareRecord({QString::fromStdString(options.recordServer),
                                 QStringLiteral("drive")});
        }
    }
    program.start();
    if (!program.comm().portOpen()) {
        std::fprintf(stderr, "kt4400r-drive: COM1 did not open\n");
        return 1;
    }
    kt::FrmMain& frm = program.controller();
    if (options.hidden) {
        program.window().hide();
    }
    if (options.trend) {
        program.analysis().bringUp(program.trendTab());
        if (options.trendSpan >= 0) {
            program.analysis().findChild<kt::trend::TrendView*>()->setFollowedSpan(
                static_cast<kt::trend::FollowedSpan>(options.trendSpan));
        }
    }
    if (options.analysis) {
        program.analysis().bringUp(program.trafficTab());
    }
    if (options.tab >= 0) {
        program.analysis().bringUp(options.tab);
    }
    if (!options.trafficLog.empty()) {
        if (const auto failure = program.logTrafficTo(QString::fromStdString(options.trafficLog))) {
            std::fprintf(stderr, "kt4400r-drive: cannot write %s: %s\n", options.trafficLog.c_str(),
                         failure->toUtf8().constData());
            return 1;
        }
    }

    // Attempts as lblCounter counts them, across its wrap (the tick sets it to 0 past 65535).
    long attempts = 0;
    long ticks = 0;
    long lastCounter = 1;
    long decoded = 0;
    // Receive events as the window counts them, across the tick that restarts that count.
    long replies = 0;
    QString lastRegister9;
    QObject::connect(&frm.timer2(), &QTimer::timeout, &app, [&] {
        // Connected after the program's own handler, so this runs after the tick.
        ++ticks;
        const long counter = counterValue(program);
        attempts += counter >= lastCounter ? counter - lastCounter : counter;
        lastCounter = counter;
    });
    QObject::connect(&program.comm(), &kt::CommControl::OnComm, &app, [&] {
        // After the program's receive handler: the ten boxes hold the decoded reply (on the
        // screen at the frame's end).
        ++replies;
        lastRegister9 = program.view().valueText(9);
        // The whole reply to a read of every register arrived.
        const int fullReply = kt::protocol::registerReplyLength(kt::protocol::kRegisterCount);
        if (program.view().text(kt::Field::State).size() == kt::hexTextLength(fullReply) &&
            !lastRegister9.isEmpty()) {
            ++decoded;
        }
    });

    PaintTally tally(&program.window());
    app.installEventFilter(&tally);

    ProcessUsage before;
    std::int64_t startNs = 0;
    std::int64_t stopNs = 0;
    std::int64_t startRealtimeNs = 0;
    std::int64_t stopRealtimeNs = 0;
    QTimer::singleShot(200, Qt::PreciseTimer, &app, [&] {
        program.window().setText(kt::Field::TimerSet, QString::number(options.interval));
        before = processUsageNow();
        std::printf("vmrss_start_kb=%ld\n", residentKbNow());
        startNs = monotonicNs();
        startRealtimeNs = realtimeNs();
        tally.counting = true;
        clickLikeTheOperator(program, "cmdOneM");
        if (options.presetCount > 0) {
            program.view().setText(kt::Field::Counter, QString::number(options.presetCount));
            program.view().setText(kt::Field::ErrCounter, QString::number(options.presetCount));
            frm.RecvCount = static_cast<std::int32_t>(options.presetCount);
            lastCounter = options.presetCount;
        }
        QTimer::singleShot(static_cast<int>(options.seconds * 1000), Qt::PreciseTimer, &app, [&] {
            clickLikeTheOperator(program, "cmdStopOnce");
            stopNs = monotonicNs();
            stopRealtimeNs = realtimeNs();
            tally.counting = false;
            // The last request's reply is still on its way.
            QTimer::singleShot(300, Qt::PreciseTimer, &app, [&] {
                if (options.trend && options.redraws > 0) {
                    auto* view = program.analysis().findChild<kt::trend::TrendView*>();
                    const auto& store = program.trendReadings().store();
                    constexpr kt::trend::TimeMs kOldSpanMs = 3 * 60'000;
                    timeRedraws(*view, {store.firstTime(), store.lastTime() + 1}, options.redraws,
                                "whole");
                    timeRedraws(*view, {store.firstTime(), store.firstTime() + kOldSpanMs},
                                options.redraws, "old_span");
                    std::printf("reduced_blocks=%zu\nheld_from_read=%zu\nreads=%zu\n",
                                store.blockCount(), store.heldFrom(), store.size());
                }
                if (!options.screenshot.empty()) {
                    QGuiApplication::primaryScreen()->grabWindow(0).save(
                        QString::fromStdString(options.screenshot));
                }
                QCoreApplication::quit();
            });
        });
    });
    QApplication::exec();
    const ProcessUsage after = processUsageNow();

    const double cpu = (after.user - before.user) + (after.system - before.system);
    const double wall = (monotonicNs() - startNs) / 1e9;
    const double polled = (stopNs - startNs) / 1e9;
    std::printf("interval_ms=%d\n", options.interval);
    std::printf("polled_s=%.3f\n", polled);
    std::printf("ticks=%ld\n", ticks);
    std::printf("attempts=%ld\n", attempts);
    std::printf("counter=%ld\n", counterValue(program));
    std::printf("replies=%ld\n", replies);
    std::printf("decoded=%ld\n", decoded);
    std::printf("register9=%s\n", lastRegister9.toUtf8().constData());
    std::printf("messages=%d\n", sink.shown);
    std::printf("cpu_user_s=%.6f\n", after.user - before.user);
    std::printf("cpu_sys_s=%.6f\n", after.system - before.system);
    std::printf("cpu_s=%.6f\n", cpu);
    std::printf("wall_s=%.3f\n", wall);
    std::printf("cpu_per_reply_us=%.3f\n", replies > 0 ? cpu / replies * 1e6 : 0.0);
    std::printf("core_percent=%.4f\n", wall > 0 ? cpu / wall * 100 : 0.0);
    std::printf("context_switches_per_reply=%.2f\n",
                replies > 0
                    ? static_cast<double>(after.contextSwitches - before.contextSwitches) / replies
                    : 0.0);
    std::printf("paints_per_reply=%.2f\n",
                replies > 0 ? static_cast<double>(tally.total()) / replies : 0.0);
    std::printf("painted=%s\n", tally.summary().c_str());
    std::printf("repaint_passes_per_reply=%.2f\n",
                replies > 0 ? static_cast<double>(tally.passes) / replies : 0.0);
    // Wall-clock bounds of the polling, to pick its part out of a system-call trace.
    std::printf("poll_start_realtime_ns=%lld\n", static_cast<long long>(startRealtimeNs));
    std::printf("poll_stop_realtime_ns=%lld\n", static_cast<long long>(stopRealtimeNs));
    std::printf("vmrss_kb=%ld\n", residentKbNow());
    std::printf("maxrss_kb=%ld\n", after.maxRssKb);
    std::printf("cpu_total_s=%.6f\n", after.user + after.system);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::int64_t mainNs = monotonicNs();
    auto options = parse(argc, argv);
    if (!options) {
        return usage();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kt::prepareWindowSystem();
    // Qt sees no arguments of ours.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    options->language = kt::chosenLanguage(options->language, QLocale::system());
    const kt::Translations translations(*options->language);
    int code = 0;
    if (options->mode == "start") {
        code = runStart(app, mainNs);
    } else if (options->mode == "idle") {
        code = runIdle(app, *options);
    } else {
        code = runPoll(app, *options);
    }
    std::fflush(stdout);
    return code;
}
