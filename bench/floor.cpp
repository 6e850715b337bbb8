// kt4400r-floor: what polling costs without the window. A GUI application (offscreen, the
// same event loop and settings as the program's) with the program's serial control and a precise
// timer: every tick clears the input, sets the threshold to a ten-register reply and writes the
// read request; the receive event takes the reply. No widget, no text, no decoding. Its CPU time
// per reply is the floor under the program's own figure on the same line.
//
// With --counters the program's window is shown as well, and each reply changes its two counters
// (attempts and replies) and nothing else: the least the window shows of every read.
//
//   kt4400r-floor --device PATH [--interval MS] [--seconds S] [--counters] | --help
//
// Prints replies, cpu_per_reply_us and context_switches_per_reply as key=value lines.
#include "process_usage.h"

#include "modbus/request_frame.h"
#include "serial/comm_control.h"
#include "ui/main_window.h"
#include "ui/window_system_setup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// The read of ten registers from address 1.
constexpr kt::RequestFrame kReadTen{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};
constexpr int kReplyLength = 25;
// Also its answer to --help, from which scripts/figures learns whether --counters is there.
constexpr const char* kUsage =
    "usage: kt4400r-floor --device PATH [--interval MS] [--seconds S] [--counters]\n";

} // namespace

int main(int argc, char** argv) {
    QString device;
    int interval = 50;
    double seconds = 10;
    bool counters = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--counters") {
            counters = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[++i] : "";
        if (arg == "--device") {
            device = QString::fromLocal8Bit(value);
        } else if (arg == "--interval") {
            interval = std::atoi(value);
        } else if (arg == "--seconds") {
            seconds = std::atof(value);
        }
    }
    if (device.isEmpty() || interval <= 0 || seconds <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kt::prepareWindowSystem();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    kt::CommControl comm([device](int) { return device; });
    if (!comm.setPortOpen(true)) {
        std::fprintf(stderr, "kt4400r-floor: %s did not open\n", device.toLocal8Bit().constData());
        return 1;
    }
    std::unique_ptr<kt::MainWindow> window;
    if (counters) {
        window = std::make_unique<kt::MainWindow>();
        window->show();
    }
    int requests = 0;
    int replies = 0;
    QObject::connect(&comm, &kt::CommControl::OnComm, &app, [&] {
        if (comm.commEvent() == kt::CommControl::kEvReceive &&
            comm.input().size() >= kReplyLength) {
            ++replies;
            if (window) {
                window->setText(kt::Field::Counter, QString::number(requests));
                window->setText(kt::Field::ErrCounter, QString::number(replies));
            }
        }
    });
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        ++requests;
        comm.setInBufferCount(0);
        comm.setRThreshold(kReplyLength);
        comm.setOutput(kReadTen);
    });

    ProcessUsage before;
    QTimer::singleShot(200, Qt::PreciseTimer, &app, [&] {
        before = processUsageNow();
        tick.start(interval);
        QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, [&] {
            tick.stop();
            // The last reply is still on its way.
            QTimer::singleShot(300, Qt::PreciseTimer, &app, &QCoreApplication::quit);
        });
    });
    QApplication::exec();
    const ProcessUsage after = processUsageNow();
    std::printf("replies=%d\n", replies);
    std::printf("cpu_per_reply_us=%.3f\n",
                replies > 0 ? (after.cpuSeconds() - before.cpuSeconds()) / replies * 1e6 : 0.0);
    std::printf("context_switches_per_reply=%.2f\n",
                replies > 0
                    ? static_cast<double>(after.contextSwitches - before.contextSwitches) / replies
                    : 0.0);
    return replies > 0 ? 0 : 1;
}
