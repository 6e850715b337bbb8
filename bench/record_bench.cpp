// kt4400r-record-bench: the commissioning record's figures, from a sped-up feed of exchange
// facts through the real store and recorder.
//
//   kt4400r-record-bench growth [--reads N] [--file F]
//       Feeds N polling reads (default 72,000: an hour at 50 ms) into a new record, committing
//       every ten reads as the program's half-second batch does at 50 ms, and prints the commit
//       times (median, 99th percentile, largest) and how much the file grew.
//   kt4400r-record-bench open --file F [--hours H]
//       Makes F, if it is missing, with H hours of polling at 50 ms (default 100) in sessions of
//       an hour on five instruments, each session with three writes; then prints how long the
//       record view takes to open on it: from opening the file to the tab showing the last seen
//       instrument's sessions.
//   kt4400r-record-bench replay --file F [--reads N]
//       Makes F, if it is missing, with one session of N polling reads at 50 ms (default
//       576,000: eight hours) with a write every hour and a failed read every thousand; then
//       prints how long reading the session back takes: whole, and in the trend tab's parts
//       into the trend's readings (the parts' median and longest: how long a turn of the event
//       loop it holds up), and how long thirty minutes in its middle take to read back by
//       their time, as the trend tab reads a zoomed old span in parts (and its longest part).
#include "commissioning_fixture.h"

#include "record/record_view.h"
#include "record/session_replay.h"
#include "trend/trend_recorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr int kReadsPerBatch = 10;

qint64 fileBytes(const QString& path) {
    qint64 total = 0;
    for (const char* suffix : {"", "-wal"}) {
        total += QFileInfo(path + QLatin1String(suffix)).size();
    }
    return total;
}

kt::record::SessionFacts sessionAt(qint64 startedAt) {
    return {startedAt, 28800, QStringLiteral("bench"), QStringLiteral("bench")};
}

int growth(long reads, QString path) {
    QTemporaryDir folder;
    if (path.isEmpty()) {
        path = folder.filePath(QStringLiteral("record.sqlite"));
    }
    qint64 before = 0;
    std::vector<double> commitUs;
    {
        kt::record::RecordStore store;
        store.open(path);
        kt::record::Recorder recorder(store, sessionAt(QDateTime::currentMSecsSinceEpoch()));
        ExchangeFeed feed;
        recorder.exchangeEnded(feed.deviceInfo(QStringLiteral("KT4400R-TH V2.1 SN 000123")));
        before = fileBytes(path);
        QElapsedTimer clock;
        for (long read = 0; read < reads; ++read) {
            feed.registers[0] = static_cast<std::uint16_t>(2300 + read % 97);
            recorder.exchangeEnded(feed.read());
            if ((read + 1) % kReadsPerBatch == 0) {
                clock.start();
                store.commitNow();
                commitUs.push_back(double(clock.nsecsElapsed()) / 1000.0);
            }
        }
        store.commitNow();
    }
    const qint64 after = fileBytes(path);
    std::sort(commitUs.begin(), commitUs.end());
    auto at = [&](double share) {
        return commitUs.empty() ? 0.0 : commitUs[std::size_t(share * double(commitUs.size() - 1))];
    };
    std::printf("reads=%ld\ncommits=%zu\ncommit_median_us=%.1f\ncommit_p99_us=%.1f\n"
                "commit_max_us=%.1f\ngrowth_bytes=%lld\ngrowth_mb=%.2f\nbytes_per_read=%.1f\n",
                reads, commitUs.size(), at(0.5), at(0.99), commitUs.empty() ? 0.0 : commitUs.back(),
                static_cast<long long>(after - before), double(after - before) / 1e6,
                double(after - before) / double(reads));
    return 0;
}

void makeHistory(const QString& path, int hours) {
    const long readsPerHour = 72000;
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - qint64(hours) * 3'600'000;
    for (int hour = 0; hour < hours; ++hour) {
        kt::record::RecordStore store;
        store.open(path);
        kt::record::Recorder recorder(store, sessionAt(start + qint64(hour) * 3'600'000));
        ExchangeFeed feed;
        feed.now = kt::exchange::WallClock::time_point(
            std::chrono::milliseconds(start + qint64(hour) * 3'600'000));
        recorder.exchangeEnded(
            feed.deviceInfo(QStringLiteral("KT4400R-TH V2.1 SN %1").arg(1000 + hour % 5)));
        for (long read = 0; read < readsPerHour; ++read) {
            recorder.exchangeEnded(feed.read());
            if (read % 24000 == 100) {
                recorder.exchangeEnded(feed.write(int(read % 5), 1.0, 100));
            }
            if ((read + 1) % 20000 == 0) {
                store.commitNow();
            }
        }
        store.commitNow();
        std::fprintf(stderr, "\rhour %d of %d", hour + 1, hours);
    }
    std::fprintf(stderr, "\n");
}

int open(const QString& path, int hours) {
    if (!QFileInfo::exists(path)) {
        makeHistory(path, hours);
    }
    QElapsedTimer clock;
    clock.start();
    kt::record::RecordStore store;
    store.open(path);
    kt::record::RecordView view(store);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("file_mb=%.1f\nopen_ms=%.1f\ninstruments=%d\nsessions_shown=%d\n",
                double(fileBytes(path)) / 1e6, openMs,
                int(kt::record::instruments(store.database()).size()), view.sessionList()->count());
    return 0;
}

void makeSession(const QString& path, long reads) {
    kt::record::RecordStore store;
    store.open(path);
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - reads * 50;
    kt::record::Recorder recorder(store, sessionAt(start));
    ExchangeFeed feed;
    feed.now = kt::exchange::WallClock::time_point(std::chrono::milliseconds(start));
    recorder.exchangeEnded(feed.deviceInfo(QStringLiteral("KT4400R-TH V2.1 SN 000123")));
    for (long read = 0; read < reads; ++read) {
        feed.registers[0] = static_cast<std::uint16_t>(2300 + read % 97);
        recorder.exchangeEnded(read % 1000 == 999 ? feed.noReply() : feed.read());
        if (read % 72000 == 100) {
            recorder.exchangeEnded(feed.write(int(read / 72000 % 5), 1.0, 100));
        }
        if ((read + 1) % 20000 == 0) {
            store.commitNow();
        }
    }
    store.commitNow();
}

struct Counted : kt::exchange::Observer {
    void exchangeEnded(const kt::exchange::Ended& /*ended*/) override { ++count; }
    std::size_t count = 0;
};

int replay(const QString& path, long reads) {
    if (!QFileInfo::exists(path)) {
        makeSession(path, reads);
    }
    kt::record::RecordStore store;
    store.open(path);
    const auto sessions = kt::record::sessionsOf(
        store.database(), kt::record::instruments(store.database()).at(0).id);
    const qint64 visit = sessions.at(0).visitId;
    QElapsedTimer clock;
    clock.start();
    Counted counted;
    kt::record::replaySession(store.database(), visit, counted);
    const double aloneMs = double(clock.nsecsElapsed()) / 1e6;
    // As the trend tab takes it: a part per turn of the event loop.
    kt::trend::TrendRecorder trend;
    std::vector<double> partMs;
    qint64 after = -1;
    for (bool complete = false; !complete;) {
        clock.start();
        const auto part = kt::record::replaySession(store.database(), visit, trend, after,
                                                    kt::record::kReplayPartSize);
        partMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        complete = !part || part->complete;
        after = part ? part->lastSeq : after;
    }
    const double totalMs = std::accumulate(partMs.begin(), partMs.end(), 0.0);
    std::sort(partMs.begin(), partMs.end());
    // As the trend tab reads a zoomed old span back: thirty minutes in the session's middle.
    const kt::trend::TimeMs middle =
        trend.store().firstTime() + (trend.store().lastTime() - trend.store().firstTime()) / 2;
    kt::trend::TrendRecorder span;
    std::vector<double> spanPartMs;
    for (qint64 after = -1;;) {
        clock.start();
        const auto part =
            kt::record::replaySpan(store.database(), sessions.at(0).sessionId, middle,
                                   middle + 30 * 60'000, span, kt::record::kReplayPartSize, after);
        spanPartMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!part || part->complete) {
            break;
        }
        after = part->lastSeq;
    }
    const double spanMs = std::accumulate(spanPartMs.begin(), spanPartMs.end(), 0.0);
    std::printf("span_30_min_part_max_ms=%.2f\n",
                *std::max_element(spanPartMs.begin(), spanPartMs.end()));
    std::printf("span_30_min_reads=%zu\nspan_30_min_ms=%.1f\n", span.store().size(), spanMs);
    std::printf("file_mb=%.1f\nexchanges=%zu\ntrend_reads=%zu\nreplay_ms=%.1f\n"
                "parts=%zu\nparts_into_trend_ms=%.1f\npart_median_ms=%.2f\npart_max_ms=%.2f\n",
                double(fileBytes(path)) / 1e6, counted.count, trend.store().size(), aloneMs,
                partMs.size(), totalMs, partMs[partMs.size() / 2], partMs.back());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kt4400r-record-bench growth [--reads N] [--file F]\n"
                             "       kt4400r-record-bench open --file F [--hours H]\n"
                             "       kt4400r-record-bench replay --file F [--reads N]\n");
        return 2;
    }
    const bool replaying = std::strcmp(argv[1], "replay") == 0;
    long reads = replaying ? 576000 : 72000;
    int hours = 100;
    QString file;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reads") == 0) {
            reads = std::atol(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--hours") == 0) {
            hours = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--file") == 0) {
            file = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    if (std::strcmp(argv[1], "growth") == 0) {
        return growth(reads, file);
    }
    if (std::strcmp(argv[1], "open") == 0 && !file.isEmpty()) {
        return open(file, hours);
    }
    if (replaying && !file.isEmpty()) {
        return replay(file, reads);
    }
    return 2;
}
