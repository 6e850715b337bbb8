// kt4400r-traffic-memory: what the traffic log's store costs when full. Fills a TrafficLog with
// 100,000 ended polls of ten registers (each reply a buffer of its own, as the receive handler
// makes them) and once round the ring again, then makes its model live over them, printing the
// resident memory at each step as key=value lines.
#include "analysis/traffic_model.h"

#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long vmRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const long start = vmRssKb();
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
            std::printf("rss_full_kb=%ld\n", vmRssKb());
        }
    }
    const long full = vmRssKb();
    kt::traffic::TrafficModel model(log);
    model.setLive(true);
    const long live = vmRssKb();
    std::printf("kept=%zu\n", log.store().size());
    std::printf("entry_bytes=%zu\n", sizeof(kt::traffic::Entry));
    std::printf("rss_start_kb=%ld\n", start);
    std::printf("rss_round_the_ring_kb=%ld\n", full);
    std::printf("rss_model_live_kb=%ld\n", live);
    std::printf("store_kb=%ld\n", full - start);
    std::printf("store_and_live_model_kb=%ld\n", live - start);
    std::printf("rows=%d\n", model.rowCount());
    return 0;
}
