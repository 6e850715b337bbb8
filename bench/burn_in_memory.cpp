// kt4400r-burn-in-memory [--hours H] [--file F] [--only trend|traffic|record]: the memory of a
// burn-in of H hours (default 72) at 50 ms, without waiting for it. Every poll of the session,
// its exchange as the tracker reports it (a reply every time but every 500th), goes at full speed
// through the real trend readings (their series store), the traffic ring and the commissioning
// recorder with its record writer, committing every ten reads as the writer's batch does at
// 50 ms and waiting for the log's checkpoint after every hundred commits, as the real pace leaves
// it the time for; a write every simulated minute. Prints the resident memory after every
// simulated hour, then the figures: the memory at the end and its spread over the last 48
// simulated hours (or the second half of a shorter run), as key=value lines. --only feeds that
// holder alone, to tell what each takes.
#include "exchange_feed.h"
#include "process_usage.h"

#include "analysis/traffic_log.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "trend/trend_recorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr long kReadsPerHour = 72'000;
constexpr int kReadsPerBatch = 10;
constexpr long kReadsPerWrite = 1'200;
constexpr long kReadsPerCheckpoint =
    kReadsPerBatch * kt::record::RecordStore::kCommitsPerCheckpoint;
constexpr int kLongestCheckpointWaitMs = 200;
constexpr int kFlatHours = 48;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int hours = 72;
    QString path;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--hours") == 0) {
            hours = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--file") == 0) {
            path = QString::fromLocal8Bit(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--only") == 0) {
            only = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: kt4400r-burn-in-memory [--hours H] [--file F] "
                                 "[--only trend|traffic|record]\n");
            return 2;
        }
    }
    QTemporaryDir folder;
    if (path.isEmpty()) {
        path = folder.filePath(QStringLiteral("record.sqlite"));
    }
    kt::record::RecordStore store;
    store.open(path);
    kt::record::Recorder recorder(store, {QDateTime::currentMSecsSinceEpoch(), 28800,
                                          QStringLiteral("bench"), QStringLiteral("bench")});
    kt::trend::TrendRecorder trend;
    kt::traffic::TrafficLog traffic;
    std::vector<kt::exchange::Observer*> observers;
    for (const auto& [name, observer] :
         {std::pair<std::string, kt::exchange::Observer*>{"trend", &trend},
          {"traffic", &traffic},
          {"record", &recorder}}) {
        if (only.empty() || only == name) {
            observers.push_back(observer);
        }
    }
    ExchangeFeed feed;
    const auto feedAll = [&](const kt::exchange::Ended& ended) {
        for (kt::exchange::Observer* observer : observers) {
            observer->exchangeEnded(ended);
        }
    };
    feedAll(feed.deviceInfo(QStringLiteral("KT4400R-TH V2.1 SN 000123")));

    std::printf("hour=0 vmrss_kb=%ld\n", residentKbNow());
    std::vector<long> hourly{residentKbNow()};
    QElapsedTimer clock;
    clock.start();
    for (long read = 0; read < hours * kReadsPerHour; ++read) {
        feed.registers[0] = static_cast<std::uint16_t>(2300 + read % 97);
        feed.registers[1] = static_cast<std::uint16_t>(5500 + (read / 7) % 211);
        if (read % kReadsPerWrite == kReadsPerWrite - 1) {
            feedAll(feed.write(0, 0.5, 50));
        }
        feedAll(read % 500 == 499 ? feed.noReply() : feed.read());
        if ((read + 1) % kReadsPerBatch == 0) {
            store.commitNow();
            QCoreApplication::processEvents();
        }
        // The checkpointer has the 50 s of a real session for its copy of the log; here the
        // feed waits for it, so that the log restarts as it would.
        if ((read + 1) % kReadsPerCheckpoint == 0) {
            const int done = store.checkpoints();
            QElapsedTimer waited;
            waited.start();
            while (store.checkpoints() == done && waited.elapsed() < kLongestCheckpointWaitMs) {
                QThread::msleep(1);
            }
        }
        if ((read + 1) % kReadsPerHour == 0) {
            hourly.push_back(residentKbNow());
            // The heap apart from the record's shared log index, which SQLite maps in.
            std::printf("hour=%ld vmrss_kb=%ld anon_kb=%ld shmem_kb=%ld\n",
                        (read + 1) / kReadsPerHour, hourly.back(), statusKbNow("RssAnon"),
                        statusKbNow("RssShmem"));
            std::fflush(stdout);
        }
    }
    store.commitNow();
    const int flatHours = hours > kFlatHours ? kFlatHours : hours / 2;
    const auto flatFrom = hourly.end() - 1 - flatHours;
    const auto [low, high] = std::minmax_element(flatFrom, hourly.end());
    std::printf("reads=%ld\n", hours * kReadsPerHour);
    std::printf("seconds=%.1f\n", clock.elapsed() / 1000.0);
    std::printf("trend_reads=%zu\ntrend_blocks=%zu\ntrend_block_reads=%zu\n", trend.store().size(),
                trend.store().blockCount(), trend.store().blockReads());
    std::printf("traffic_kept=%zu\nwrite_marks=%zu\npending=%zu\n", traffic.store().size(),
                trend.writes().size(), store.pendingCount());
    std::printf("checkpoints=%d\n", store.checkpoints());
    std::printf("vmrss_end_mb=%.1f\n", hourly.back() / 1024.0);
    std::printf("vmrss_spread_last_hours=%ld\nvmrss_spread_mb=%.1f\n",
                static_cast<long>(hourly.end() - flatFrom) - 1, (*high - *low) / 1024.0);
    return 0;
}
