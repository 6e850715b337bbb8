// kt4400r-trend-memory: the memory an eight-hour session at 50 ms costs the trend, without
// waiting eight hours. The real program starts with its trend tab shown and following (COM1 need
// not open); then 576,000 reads, as the controller reports them, are fed to it in bursts, the
// event loop running between them so that the tab redraws as it would. Prints the resident
// memory before and after, and the difference, as key=value lines.
#include "event_wait.h"
#include "process_usage.h"
#include "trend_feed.h"

#include "core/message_sink.h"
#include "ui/program.h"
#include "ui/window_system_setup.h"

#include <QApplication>

#include <cstdio>

namespace {

class SilentSink : public kt::MessageSink {
public:
    void showMessage(const kt::Message&) override {}
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kt::prepareWindowSystem();
    QApplication app(argc, argv);
    SilentSink sink;
    kt::Program program(&sink);
    program.start();
    program.analysis().bringUp(program.trendTab());
    runEventsFor(500);
    const long before = residentKbNow();
    // Bursts of ten minutes of reads, each followed by a few frames of the event loop.
    constexpr int kBurst = 12'000;
    for (int read = 0; read < kEightHoursAt50Ms; ++read) {
        program.trendReadings().exchangeEnded(fedRead(read));
        if (read % kBurst == kBurst - 1) {
            runEventsFor(60);
        }
    }
    runEventsFor(500);
    const long after = residentKbNow();
    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("reads=%zu\n", program.trendReadings().store().size());
    std::printf("vmrss_before_kb=%ld\n", before);
    std::printf("vmrss_after_kb=%ld\n", after);
    std::printf("vmrss_growth_mb=%.1f\n", (after - before) / 1024.0);
    return 0;
}
