// kt4400r-share-bench: the shared record's figures against a PostgreSQL server of its own.
//   backlog [--rows N]   N polls (default 1,700,000: a day at 50 ms) recorded while the server
//                        was away, then the time from its return until the server holds them.
//   lag [--seconds S]    polling at 50 ms with the server reachable: each row's lag, from its
//                        time in the record to its arrival on the server (median and highest).
//   serve                starts the server, prints uri=URI and runs until standard input ends
//                        (for bench/share_cpu.py).
// Results are key=value lines.

#include "event_wait.h"
#include "exchange_feed.h"
#include "postgres_server.h"

#include "record/bench_identity.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "record/shared_record.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using kt::record::Recorder;
using kt::record::RecordStore;
using kt::record::SharedRecord;

constexpr char kSynced[] = "共享记录：已同步";

kt::record::SessionFacts session() {
    return {QDateTime::currentMSecsSinceEpoch(), 0, QStringLiteral("bench"),
            QStringLiteral("bench")};
}

QString benchUuid(RecordStore& store) {
    QSqlDatabase database = store.database();
    QString error;
    return kt::record::benchIdentity(database, &error)->uuid.toString(QUuid::WithoutBraces);
}

qint64 onServer(PostgresServer& server, const QString& uuid) {
    return server
        .sql(QStringLiteral("SELECT coalesce(max(id), 0) FROM kt4400r.exchange WHERE bench = '%1'")
                 .arg(uuid))
        .value_or(QStringLiteral("0"))
        .toLongLong();
}

// `rows` exchanges with their readings, copied in SQL from the first poll of the visit.
bool copyPolls(RecordStore& store, qint64 rows) {
    QSqlQuery query(store.database());
    const bool made =
        query.exec(QStringLiteral("BEGIN")) &&
        query.exec(
            QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1)"
                " INSERT INTO exchange(visit_id, seq, at, purpose, outcome, exception,"
                " round_trip_us, request, reply) SELECT e.visit_id, e.seq + k, e.at + 50 * k,"
                " e.purpose, e.outcome, e.exception, e.round_trip_us, e.request, e.reply"
                " FROM n, (SELECT * FROM exchange ORDER BY id LIMIT 1) e")
                .arg(rows - 1)) &&
        query.exec(QStringLiteral(
            "INSERT INTO reading(exchange_id, raw, start_register) SELECT e.id,"
            " (SELECT raw FROM reading ORDER BY exchange_id LIMIT 1), 0 FROM exchange e"
            " WHERE e.id NOT IN (SELECT exchange_id FROM reading)")) &&
        query.exec(QStringLiteral("COMMIT"));
    if (!made) {
        std::fprintf(stderr, "kt4400r-share-bench: %s\n", qPrintable(query.lastError().text()));
    }
    return made;
}

// A record file in a folder of its own, with one poll committed.
struct Journal {
    Journal() {
        store.open(folder.filePath(QStringLiteral("record.sqlite")));
        recorder.exchangeEnded(feed.read());
        store.commitNow();
    }
    QTemporaryDir folder;
    RecordStore store;
    Recorder recorder{store, session()};
    ExchangeFeed feed;
};

int backlog(PostgresServer& server, qint64 rows) {
    Journal journal;
    RecordStore& store = journal.store;
    if (!copyPolls(store, rows) || !server.stop()) {
        return 1;
    }
    SharedRecord shared(store, server.uri(), QStringLiteral("bench"));
    if (!runEventsUntil([&] { return shared.state().contains(QStringLiteral("服务器不可达")); },
                        30000)) {
        std::fprintf(stderr, "kt4400r-share-bench: the server's absence was not said\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    if (!server.start()) {
        std::fprintf(stderr, "kt4400r-share-bench: %s\n", qPrintable(server.error()));
        return 1;
    }
    const qint64 startMs = clock.elapsed();
    const QString uuid = benchUuid(store);
    // The first retry after the server's return comes at the pause then reached (at most a
    // minute): the figure counts from the return.
    if (!runEventsUntil([&] { return shared.state() == QString::fromUtf8(kSynced); },
                        30 * 60 * 1000)) {
        std::fprintf(stderr, "kt4400r-share-bench: not synced: %s\n", qPrintable(shared.state()));
        return 1;
    }
    const qint64 syncedMs = clock.elapsed();
    // What a day of one bench's polling takes on the server, tables and indexes.
    const QString bytes =
        server
            .sql(QStringLiteral("SELECT pg_total_relation_size('kt4400r.exchange') +"
                                " pg_total_relation_size('kt4400r.reading')"))
            .value_or(QStringLiteral("?"));
    std::printf("rows=%lld\nexchanges_on_server=%lld\nserver_start_ms=%lld\npushed_within_s=%.1f\n"
                "server_bytes=%s\n",
                static_cast<long long>(rows), static_cast<long long>(onServer(server, uuid)),
                static_cast<long long>(startMs), double(syncedMs) / 1000.0, qPrintable(bytes));
    return 0;
}

int lag(PostgresServer& server, int seconds) {
    Journal journal;
    RecordStore& store = journal.store;
    Recorder& recorder = journal.recorder;
    ExchangeFeed& feed = journal.feed;
    SharedRecord shared(store, server.uri(), QStringLiteral("bench"));
    const QString uuid = benchUuid(store);
    // The wall-clock time of each file id as it was recorded, and when the server held it.
    std::vector<qint64> recordedAt{0};
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        recorder.exchangeEnded(feed.read());
        recordedAt.push_back(QDateTime::currentMSecsSinceEpoch());
    });
    // The first id is the one made before polling.
    recordedAt.push_back(QDateTime::currentMSecsSinceEpoch());
    std::vector<qint64> lags;
    qint64 seen = onServer(server, uuid);
    QTimer look;
    look.setInterval(100);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 held = onServer(server, uuid);
        for (qint64 id = seen + 1; id <= held && id < qint64(recordedAt.size()); ++id) {
            lags.push_back(now - recordedAt[std::size_t(id)]);
        }
        seen = std::max(seen, held);
    });
    poll.start();
    look.start();
    runEventsFor(seconds * 1000);
    poll.stop();
    runEventsFor(3000);
    look.stop();
    if (lags.empty()) {
        std::fprintf(stderr, "kt4400r-share-bench: nothing reached the server: %s\n",
                     qPrintable(shared.state()));
        return 1;
    }
    std::sort(lags.begin(), lags.end());
    std::printf("rows=%zu\nlag_median_ms=%lld\nlag_p99_ms=%lld\nlag_max_ms=%lld\n", lags.size(),
                static_cast<long long>(lags[lags.size() / 2]),
                static_cast<long long>(lags[lags.size() * 99 / 100]),
                static_cast<long long>(lags.back()));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    const auto number = [&](const QString& option, qint64 fallback) {
        const qsizetype at = arguments.indexOf(option);
        return at > 0 && at + 1 < arguments.size() ? arguments[at + 1].toLongLong() : fallback;
    };
    PostgresServer server;
    if (mode != QLatin1String("backlog") && mode != QLatin1String("lag") &&
        mode != QLatin1String("serve")) {
        std::fprintf(stderr, "usage: kt4400r-share-bench backlog [--rows N] | lag [--seconds S]"
                             " | serve\n");
        return 2;
    }
    if (!server.start()) {
        std::fprintf(stderr, "kt4400r-share-bench: %s\n", qPrintable(server.error()));
        return 1;
    }
    if (mode == QLatin1String("serve")) {
        std::printf("uri=%s\n", qPrintable(server.uri()));
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    return mode == QLatin1String("backlog")
               ? backlog(server, number(QStringLiteral("--rows"), 1'700'000))
               : lag(server, int(number(QStringLiteral("--seconds"), 60)));
}
