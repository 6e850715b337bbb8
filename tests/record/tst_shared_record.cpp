// The shared record against a real PostgreSQL server the test starts itself: every row of the
// bench's file reaches the server once, in order, through a killed connection and a server
// that was away; a refused login, a missing database and a newer schema are each said in one
// line while the bench goes on recording; report numbers of two benches never meet; a server
// that takes the connection and never answers holds up nothing on the window's thread.

#include "calibration_fixture.h"
#include "exchange_feed.h"
#include "postgres_server.h"
#include "second_connection.h"

#include "record/bench_identity.h"
#include "record/calibration_store.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "record/server_connection.h"
#include "record/shared_record.h"

#include "headless_run.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using kt::record::Recorder;
using kt::record::RecordStore;
using kt::record::SharedRecord;

namespace {

constexpr int kWaitMs = 30000;

kt::record::SessionFacts session() {
    return {QDateTime::currentMSecsSinceEpoch(), 3600, QStringLiteral("王工"),
            QStringLiteral("1.0.0")};
}

// A bench: its record file, the recorder fed with reads, and its share of the server.
struct Bench {
    explicit Bench(const QString& uri, const QString& name = QStringLiteral("工位一")) {
        store.open(folder.filePath(QStringLiteral("record.sqlite")));
        shared = std::make_unique<SharedRecord>(store, uri, name);
    }
    void poll(int reads) {
        for (int read = 0; read < reads; ++read) {
            recorder.exchangeEnded(feed.read());
        }
        store.commitNow();
    }
    QString uuid() {
        QSqlDatabase database = store.database();
        QString error;
        return kt::record::benchIdentity(database, &error)->uuid.toString(QUuid::WithoutBraces);
    }
    QTemporaryDir folder;
    RecordStore store;
    Recorder recorder{store, session()};
    ExchangeFeed feed;
    std::unique_ptr<SharedRecord> shared;
};

// A socket on 127.0.0.1 that listens and never reads or writes: the system completes each
// connection to it, and the server's side stays silent.
class SilentListener {
public:
    SilentListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(socket_, 8) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentListener() { ::close(socket_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

} // namespace

class TestSharedRecord : public QObject {
    Q_OBJECT

    PostgresServer server_;

    // The file's exchange ids in order, as one text; and the server's of that bench, in the
    // order of its ids, with how many rows it holds (a row twice would show).
    static QString fileExchanges(Bench& bench) {
        SecondConnection file(bench.store.path());
        return file
            .value(QStringLiteral("SELECT group_concat(id, ',') FROM (SELECT id FROM"
                                  " exchange ORDER BY id)"))
            .toString();
    }
    QString serverExchanges(Bench& bench, const QString& database) {
        return server_
            .sql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM"
                                " kt4400r.exchange WHERE bench = '%1'")
                     .arg(bench.uuid()),
                 database)
            .value_or(QStringLiteral("(failed)"));
    }
    bool synced(Bench& bench, const QString& database = QStringLiteral("kt")) {
        return bench.shared->state() == QStringLiteral("共享记录：已同步") &&
               serverExchanges(bench, database) == fileExchanges(bench);
    }

private slots:
    void initTestCase() { QVERIFY2(server_.start(), qPrintable(server_.error())); }

    void everyRowReachesTheServerOnceInOrder() {
        Bench bench(server_.uri());
        bench.poll(200);
        bench.recorder.exchangeEnded(bench.feed.deviceInfo(QStringLiteral("KT4400R-7")));
        bench.recorder.exchangeEnded(bench.feed.write(0, 1.5, 150));
        bench.store.commitNow();
        QSqlDatabase database = bench.store.database();
        QString error;
        const auto numbers =
            kt::record::recordCalibration(bench.store, calibration_fixture::run(), &error);
        QVERIFY2(numbers, qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(synced(bench), kWaitMs);
        const QString uuid = bench.uuid();
        for (const char* table : {"session", "visit", "reading", "device_info", "parameter_write",
                                  "calibration", "calibration_reading"}) {
            SecondConnection file(bench.store.path());
            const QString inFile =
                file.value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                    .toString();
            QCOMPARE(server_.sql(QStringLiteral("SELECT count(*) FROM kt4400r.%1 WHERE bench='%2'")
                                     .arg(QLatin1String(table), uuid)),
                     inFile);
        }
        QCOMPARE(server_.sql(QStringLiteral("SELECT bench_name || ' ' || operator FROM"
                                            " kt4400r.session WHERE bench='%1'")
                                 .arg(uuid)),
                 QStringLiteral("工位一 王工"));
        QCOMPARE(server_.sql(
                     QStringLiteral("SELECT encode(raw, 'hex') = '%1' FROM"
                                    " kt4400r.reading WHERE bench='%2' LIMIT 1")
                         .arg(QString::fromLatin1(
                                  SecondConnection(bench.store.path())
                                      .value(QStringLiteral("SELECT hex(raw) FROM reading LIMIT 1"))
                                      .toString()
                                      .toLower()
                                      .toLatin1()),
                              uuid)),
                 QStringLiteral("t"));
    }

    // What the file updates after a row was sent (a write's confirmation by a later read, the
    // visit's counts) reaches the server as rows of their own, the newest the file's.
    void laterStatesReachTheServer() {
        Bench bench(server_.uri());
        bench.poll(2);
        const kt::exchange::Ended write = bench.feed.write(1, 2.5, 250);
        bench.recorder.exchangeEnded(write);
        bench.store.commitNow();
        QTRY_VERIFY_WITH_TIMEOUT(synced(bench), kWaitMs);
        const kt::exchange::Ended check = bench.feed.read();
        bench.recorder.exchangeEnded(check);
        bench.recorder.writeChecked(bench.feed.confirm(write, check));
        bench.poll(5);
        const QString uuid = bench.uuid();
        SecondConnection file(bench.store.path());
        const QString fileCheck =
            file.value(QStringLiteral("SELECT confirmed || ' ' || read_back FROM parameter_write"))
                .toString();
        QCOMPARE(fileCheck, QStringLiteral("1 250"));
        QTRY_COMPARE_WITH_TIMEOUT(
            server_.sql(QStringLiteral("SELECT confirmed || ' ' || read_back FROM"
                                       " kt4400r.write_check WHERE bench = '%1' ORDER BY"
                                       " checked_by_seq DESC LIMIT 1")
                            .arg(uuid)),
            std::optional(fileCheck), kWaitMs);
        const QString fileVisit =
            file.value(QStringLiteral("SELECT exchanges || ' ' || writes || ' ' || last_seen"
                                      " FROM visit"))
                .toString();
        QTRY_COMPARE_WITH_TIMEOUT(
            server_.sql(QStringLiteral("SELECT exchanges || ' ' || writes || ' ' || last_seen"
                                       " FROM kt4400r.visit_state WHERE bench = '%1' ORDER BY"
                                       " exchanges DESC LIMIT 1")
                            .arg(uuid)),
            std::optional(fileVisit), kWaitMs);
    }

    // The roles the README gives: a bench that may only insert and read pushes everything, the
    // schema made by the owner's first connection; the quality office may only read.
    void aBenchRoleInsertsAndReadsOnly() {
        QVERIFY(server_.sql(QStringLiteral("CREATE ROLE kt4400r_owner LOGIN"),
                            QStringLiteral("postgres")));
        QVERIFY(server_.sql(QStringLiteral("CREATE DATABASE roles OWNER kt4400r_owner"),
                            QStringLiteral("postgres")));
        {
            Bench owner(server_.uri(QStringLiteral("roles"), QStringLiteral("kt4400r_owner")));
            owner.poll(5);
            QTRY_VERIFY_WITH_TIMEOUT(synced(owner, QStringLiteral("roles")), kWaitMs);
        }
        QVERIFY(server_.sql(
            QStringLiteral(
                "CREATE ROLE kt4400r_bench LOGIN; GRANT CONNECT ON DATABASE roles TO kt4400r_bench;"
                " GRANT USAGE ON SCHEMA kt4400r TO kt4400r_bench;"
                " GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA kt4400r TO kt4400r_bench;"
                " CREATE ROLE kt4400r_quality LOGIN;"
                " GRANT CONNECT ON DATABASE roles TO kt4400r_quality;"
                " GRANT USAGE ON SCHEMA kt4400r TO kt4400r_quality;"
                " GRANT SELECT ON ALL TABLES IN SCHEMA kt4400r TO kt4400r_quality"),
            QStringLiteral("roles")));
        Bench bench(server_.uri(QStringLiteral("roles"), QStringLiteral("kt4400r_bench")));
        bench.poll(30);
        QString error;
        QVERIFY(kt::record::recordCalibration(bench.store, calibration_fixture::run(), &error));
        QTRY_VERIFY_WITH_TIMEOUT(synced(bench, QStringLiteral("roles")), kWaitMs);
        QCOMPARE(server_.sql(QStringLiteral("SELECT count(*) FROM kt4400r.calibration WHERE"
                                            " bench = '%1'")
                                 .arg(bench.uuid()),
                             QStringLiteral("roles")),
                 QStringLiteral("3"));
        Bench quality(server_.uri(QStringLiteral("roles"), QStringLiteral("kt4400r_quality")));
        QTRY_VERIFY_WITH_TIMEOUT(quality.shared->state().contains(QStringLiteral("服务器出错")),
                                 kWaitMs);
    }

    // The quality office's exports, without a display: every bench's calibrations and writes,
    // or one bench's.
    void exportsReadTheServer() {
        Bench first(server_.uri(), QStringLiteral("工位甲"));
        Bench second(server_.uri(), QStringLiteral("工位乙"));
        QString error;
        std::vector<QString> numbers;
        for (Bench* bench : {&first, &second}) {
            bench->recorder.exchangeEnded(bench->feed.write(1, 2.5, 250));
            const auto given =
                kt::record::recordCalibration(bench->store, calibration_fixture::run(), &error);
            QVERIFY2(given, qPrintable(error));
            numbers.push_back(given->front());
        }
        // The calibrations go into the files beside the batching writer, so a bench may say it
        // is in step before its pusher has looked at the file again: wait for the server's rows.
        const auto calibrationsOnServer = [&] {
            return server_
                .sql(QStringLiteral("SELECT count(*) FROM kt4400r.calibration"
                                    " WHERE report_number IN ('%1', '%2')")
                         .arg(numbers[0], numbers[1]))
                .value_or(QString())
                .trimmed();
        };
        QTRY_COMPARE_WITH_TIMEOUT(calibrationsOnServer(), QStringLiteral("2"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(synced(first) && synced(second), kWaitMs);
        const QTemporaryDir out;
        const QString calibrations = out.filePath(QStringLiteral("calibrations.csv"));
        const QString writes = out.filePath(QStringLiteral("writes.csv"));
        const auto exported = [&](const QStringList& more) {
            return runHeadless(QStringLiteral(KT4400R_TOOL_PATH),
                               QStringList{"--record-server", server_.uri(),
                                           "--export-calibrations", calibrations, "--export-record",
                                           writes} +
                                   more,
                               kWaitMs);
        };
        const auto lines = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                       : QStringList();
        };
        HeadlessRun run = exported({});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QStringList got = lines(calibrations);
        for (const QString& number : numbers) {
            // Each of a run's three instruments has its four readings.
            QCOMPARE(got.filter(QStringLiteral(",KT4400R-001,")).filter(number).size(), 4);
        }
        QVERIFY(got.filter(QStringLiteral("工位甲")).size() > 0);
        QVERIFY(got.filter(QStringLiteral("工位乙")).size() > 0);
        QVERIFY2(lines(writes).filter(QStringLiteral(",2.5,250,yes")).size() >= 2,
                 qPrintable(lines(writes).join(u'\n')));
        run = exported({"--bench", "工位乙"});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        got = lines(calibrations);
        QCOMPARE(got.filter(QStringLiteral("工位甲")).size(), 0);
        QCOMPARE(got.filter(numbers[1]).size(), 4);
    }

    // The tool killed (SIGKILL) while its backlog goes up, and started again: the server ends
    // with every row of the file once.
    void aKilledToolAddsNothingTwice() {
        const QTemporaryDir home;
        // The file made by a bench whose server was never there; it stays, idle, for the tool.
        Bench bench(server_.uri(QStringLiteral("nowhere")));
        bench.poll(20000);
        bench.shared.reset();
        const QString uuid = bench.uuid();
        const QString path = bench.store.path();
        const QString file = SecondConnection(path)
                                 .value(QStringLiteral("SELECT count(*) FROM exchange"))
                                 .toString();
        const auto onServer = [&] {
            return server_
                .sql(QStringLiteral("SELECT count(*) FROM kt4400r.exchange WHERE bench = '%1'")
                         .arg(uuid))
                .value_or(QString())
                .toInt();
        };
        const auto startTool = [&](QProcess& tool) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
            environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
            tool.setProcessEnvironment(environment);
            tool.start(QStringLiteral(KT4400R_TOOL_PATH),
                       {QStringLiteral("--record"), path, QStringLiteral("--record-server"),
                        server_.uri()});
            return tool.waitForStarted(kWaitMs);
        };
        QProcess first;
        QVERIFY(startTool(first));
        QTRY_VERIFY2_WITH_TIMEOUT(onServer() > 0, qPrintable(first.readAllStandardError()),
                                  kWaitMs);
        first.kill();
        QVERIFY(first.waitForFinished(kWaitMs));
        const int before = onServer();
        QVERIFY2(before < file.toInt(), qPrintable(QString::number(before)));
        QProcess second;
        QVERIFY(startTool(second));
        QTRY_COMPARE_WITH_TIMEOUT(onServer(), file.toInt(), kWaitMs * 2);
        second.kill();
        second.waitForFinished(kWaitMs);
        QCOMPARE(server_.sql(QStringLiteral("SELECT count(DISTINCT id) || ' ' || min(id) || ' ' ||"
                                            " max(id) FROM kt4400r.exchange WHERE bench = '%1'")
                                 .arg(uuid)),
                 SecondConnection(path)
                     .value(QStringLiteral("SELECT count(*) || ' ' || min(id) || ' ' || max(id)"
                                           " FROM exchange"))
                     .toString());
    }

    // The connection killed while a long backlog goes up: the pusher connects again and the
    // server ends with every row once.
    void aKilledConnectionLosesNothingAndAddsNothingTwice() {
        Bench bench(server_.uri());
        bench.poll(30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            bench.shared->state().contains(QStringLiteral("待上传")) || synced(bench), kWaitMs);
        server_.sql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                   " WHERE application_name = 'kt4400r-tool'"));
        bench.poll(100);
        QTRY_VERIFY_WITH_TIMEOUT(synced(bench), kWaitMs * 2);
    }

    // The server away while the bench polls: it says so once, in the tab's words, keeps
    // recording, and sends everything when the server is back.
    void aServerAwayIsCaughtUpWhenBack() {
        Bench bench(server_.uri());
        bench.poll(50);
        QTRY_VERIFY_WITH_TIMEOUT(synced(bench), kWaitMs);
        QVERIFY2(server_.stop(), qPrintable(server_.error()));
        bench.poll(500);
        QTRY_VERIFY_WITH_TIMEOUT(bench.shared->state().contains(QStringLiteral("服务器不可达")),
                                 kWaitMs);
        QVERIFY2(bench.shared->state().startsWith(QStringLiteral("待上传 ")),
                 qPrintable(bench.shared->state()));
        bench.poll(500);
        QVERIFY(bench.store.recording());
        QVERIFY2(server_.start(), qPrintable(server_.error()));
        // The pause between retries is at most a minute; here it has grown to a few seconds.
        QTRY_VERIFY_WITH_TIMEOUT(synced(bench), 90000);
    }

    void aServerThatCannotBeUsedIsSaidInOneLine_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("said");
        QTest::newRow("refused login")
            << server_.uri(QStringLiteral("kt"), QStringLiteral("nobody"))
            << QStringLiteral("服务器拒绝登录");
        QTest::newRow("missing database")
            << server_.uri(QStringLiteral("nowhere")) << QStringLiteral("服务器上没有这个数据库");
        QTest::newRow("newer schema")
            << server_.uri(QStringLiteral("newer")) << QStringLiteral("比本工具新");
    }
    void aServerThatCannotBeUsedIsSaidInOneLine() {
        QFETCH(QString, uri);
        QFETCH(QString, said);
        server_.sql(QStringLiteral("CREATE DATABASE newer"), QStringLiteral("postgres"));
        server_.sql(QStringLiteral("CREATE SCHEMA IF NOT EXISTS kt4400r; CREATE TABLE IF NOT"
                                   " EXISTS kt4400r.schema_version(version integer PRIMARY KEY);"
                                   " INSERT INTO kt4400r.schema_version VALUES(99)"
                                   " ON CONFLICT DO NOTHING"),
                    QStringLiteral("newer"));
        Bench bench(uri);
        bench.poll(20);
        QTRY_VERIFY_WITH_TIMEOUT(bench.shared->state().contains(said), kWaitMs);
        QVERIFY2(!bench.shared->state().contains(u'\n'), qPrintable(bench.shared->state()));
        QVERIFY2(bench.shared->state().contains(QStringLiteral("本工位只记在本机")),
                 qPrintable(bench.shared->state()));
        bench.poll(20);
        QCOMPARE(SecondConnection(bench.store.path())
                     .value(QStringLiteral("SELECT count(*) FROM exchange"))
                     .toInt(),
                 40);
    }

    // Two benches calibrating at once against one server, and a third that never reached it.
    void reportNumbersOfBenchesNeverMeet() {
        Bench first(server_.uri(), QStringLiteral("工位一"));
        Bench second(server_.uri(), QStringLiteral("工位二"));
        Bench away(server_.uri(QStringLiteral("nowhere")), QStringLiteral("工位三"));
        first.poll(1);
        second.poll(1);
        QTRY_VERIFY_WITH_TIMEOUT(synced(first) && synced(second), kWaitMs);
        QStringList numbers;
        QString error;
        for (int round = 0; round < 3; ++round) {
            for (Bench* bench : {&first, &second, &away}) {
                const auto given =
                    kt::record::recordCalibration(bench->store, calibration_fixture::run(), &error);
                QVERIFY2(given, qPrintable(error));
                for (const QString& number : *given) {
                    numbers << number;
                }
            }
        }
        QCOMPARE(numbers.size(), 27);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
        QVERIFY2(numbers.first().startsWith(QStringLiteral("KT-2027-B")),
                 qPrintable(numbers.first()));
        QVERIFY2(numbers[6].startsWith(QStringLiteral("KT-2027-U")), qPrintable(numbers[6]));
    }

    // A listener that takes the connection and never says a word: the pusher waits on its own
    // thread; the window's thread keeps its 50 ms ticks.
    void aSilentServerHoldsUpNothing() {
        SilentListener silent;
        QVERIFY(silent.port() != 0);
        QElapsedTimer clock;
        Bench bench(QStringLiteral("postgresql://bench@127.0.0.1:%1/kt").arg(silent.port()));
        QTimer tick;
        tick.setInterval(50);
        qint64 last = 0;
        qint64 longest = 0;
        clock.start();
        connect(&tick, &QTimer::timeout, this, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
            bench.poll(1);
        });
        tick.start();
        QTest::qWait(3000);
        tick.stop();
        QVERIFY2(longest < 250, qPrintable(QString::number(longest)));
        QCOMPARE(bench.shared->state(), QStringLiteral("共享记录：正在连接服务器"));
        // Its end does not wait for the connection either; the thread goes when libpq gives up.
        clock.restart();
        bench.shared.reset();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait((kt::record::kConnectTimeoutSeconds + 1) * 1000);
    }
};

QTEST_GUILESS_MAIN(TestSharedRecord)
#include "tst_shared_record.moc"
