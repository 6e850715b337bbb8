// kt4400r-traffic-bench [DIR]: what the traffic log costs. Fills a TrafficLog with 100,000 ended
// polls of ten registers (each reply a buffer of its own, as the receive handler makes them) and
// once round the ring again, then makes its model live over them, printing the resident memory
// at each step; then the time --traffic-log takes per line (formatted, written and flushed to a
// file in DIR, default /tmp) and the time the tab's "save as CSV" takes to make the text of
// 100,000 rows. Key=value lines.
#include "process_usage.h"

#include "analysis/traffic_file.h"
#include "analysis/traffic_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const long start = residentKbNow();
    kt::traffic::TrafficLog log;
    kt::exchange::Ended ended;
    ended.request.device =
        QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00");
    ended.request.baud = 9600;
    ended.request.purpose = kt::exchange::Purpose::Poll;
    ended.request.frame = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};
    ended.outcome = kt::exchange::Outcome::Ok;
    const QByteArray reply =
        QByteArray::fromHex("011409D3158001C50BD20000000000000000271025805013");
    const std::size_t capacity = kt::traffic::Store::kCapacity;
    for (std::size_t index = 0; index < capacity * 2; ++index) {
        ended.request.sentAt = kt::exchange::WallClock::now();
        ended.received = QByteArray(reply.constData(), reply.size()); // a buffer of its own
        ended.roundTripMs = 24.0 + static_cast<double>(index % 7);
        log.exchangeEnded(ended);
        if (index + 1 == capacity) {
            std::printf("rss_full_kb=%ld\n", residentKbNow());
        }
    }
    const long full = residentKbNow();
    kt::traffic::TrafficModel model(log);
    model.setLive(true);
    const long live = residentKbNow();
    std::printf("kept=%zu\n", log.store().size());
    std::printf("entry_bytes=%zu\n", sizeof(kt::traffic::Entry));
    std::printf("rss_start_kb=%ld\n", start);
    std::printf("rss_round_the_ring_kb=%ld\n", full);
    std::printf("rss_model_live_kb=%ld\n", live);
    std::printf("store_kb=%ld\n", full - start);
    std::printf("store_and_live_model_kb=%ld\n", live - start);
    std::printf("rows=%d\n", model.rowCount());

    QElapsedTimer clock;
    clock.start();
    const QByteArray csv = model.csv();
    std::printf("save_text_ms=%.1f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    std::printf("save_text_mb=%.1f\n", static_cast<double>(csv.size()) / 1e6);

    QTemporaryDir dir(QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath())
                          .filePath(QStringLiteral("kt4400r-traffic-XXXXXX")));
    kt::traffic::TrafficFile file(dir.filePath(QStringLiteral("traffic.csv")));
    if (!file.isOpen()) {
        std::fprintf(stderr, "kt4400r-traffic-bench: %s\n", qUtf8Printable(file.errorText()));
        return 1;
    }
    constexpr int kLines = 20'000;
    clock.restart();
    for (int index = 0; index < kLines; ++index) {
        ended.request.sentAt = kt::exchange::WallClock::now();
        file.exchangeEnded(ended);
    }
    std::printf("file_line_us=%.2f\n", static_cast<double>(clock.nsecsElapsed()) / 1e3 / kLines);
    return 0;
}
