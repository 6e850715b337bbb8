// The real program recording against kt4400r-sim, killed with SIGKILL while it polls and while
// it writes: the file passes the integrity check and holds every exchange it reported, but for
// the polling of the last second.
#include "second_connection.h"
#include "sim_process.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

struct Reported {
    QString purpose;
    qint64 seq = 0;
    qint64 atMs = 0; // when the test read the line
};

} // namespace

class TestRecordKill : public QObject {
    Q_OBJECT

private slots:
    void aKilledToolLosesAtMostTheLastSecondOfPolling_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("killAfterMs");
        QTest::newRow("polling 1.7 s") << "poll" << 1700;
        QTest::newRow("polling 2.63 s") << "poll" << 2630;
        QTest::newRow("writing 1.31 s") << "write" << 1310;
        QTest::newRow("writing 2.17 s") << "write" << 2170;
        QTest::newRow("writing 2.98 s") << "write" << 2980;
    }
    void aKilledToolLosesAtMostTheLastSecondOfPolling() {
        QFETCH(QString, mode);
        QFETCH(int, killAfterMs);
        SimProcess sim;
        QVERIFY2(sim.start(), qPrintable(sim.failure()));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));

        QProcess driver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KT4400R_COM1"), sim.linkPath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        driver.setProcessEnvironment(environment);
        std::vector<Reported> reported;
        QElapsedTimer clock;
        clock.start();
        auto take = [&] {
            while (driver.canReadLine()) {
                const QStringList words =
                    QString::fromLatin1(driver.readLine()).trimmed().split(QLatin1Char(' '));
                if (words.size() == 2) {
                    reported.push_back({words[0], words[1].toLongLong(), clock.elapsed()});
                }
            }
        };
        connect(&driver, &QProcess::readyReadStandardOutput, this, take);
        driver.start(QStringLiteral(KT4400R_RECORD_DRIVER_PATH), {path, mode});
        QVERIFY2(driver.waitForStarted(5000), qPrintable(driver.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(!reported.empty(), 5000);
        const qint64 firstAt = reported.front().atMs;
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= firstAt + killAfterMs, killAfterMs + 1000);
        QCOMPARE(::kill(static_cast<pid_t>(driver.processId()), SIGKILL), 0);
        const qint64 killedAt = clock.elapsed();
        QVERIFY(driver.waitForFinished(5000));
        QCOMPARE(driver.exitStatus(), QProcess::CrashExit);
        take();

        SecondConnection look(path);
        QCOMPARE(look.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QSet<qint64> kept;
        {
            QSqlQuery query(look.database());
            QVERIFY(query.exec(QStringLiteral("SELECT seq FROM exchange")));
            while (query.next()) {
                kept.insert(query.value(0).toLongLong());
            }
        }
        int polls = 0;
        int writes = 0;
        for (const Reported& exchange : reported) {
            const bool mayBeLost =
                exchange.purpose == QLatin1String("poll") && exchange.atMs > killedAt - 1000;
            if (!mayBeLost) {
                QVERIFY2(kept.contains(exchange.seq),
                         qPrintable(QStringLiteral("%1 %2 reported %3 ms before the kill is lost")
                                        .arg(exchange.purpose)
                                        .arg(exchange.seq)
                                        .arg(killedAt - exchange.atMs)));
            }
            polls += exchange.purpose == QLatin1String("poll") ? 1 : 0;
            writes += exchange.purpose == QLatin1String("write") ? 1 : 0;
        }
        if (mode == QLatin1String("poll")) {
            QVERIFY2(polls > 10, qPrintable(QString::number(polls)));
        } else {
            QVERIFY2(writes > 5, qPrintable(QString::number(writes)));
            QCOMPARE(look.count(QStringLiteral("parameter_write")),
                     static_cast<qint64>(std::count_if(
                         reported.begin(), reported.end(), [&](const Reported& exchange) {
                             return exchange.purpose == QLatin1String("write") &&
                                    kept.contains(exchange.seq);
                         })));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordKill)
#include "tst_record_kill.moc"
