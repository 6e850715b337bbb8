// The record's file: its schema, what is committed when, as found and as left, and the bad
// conditions (a folder that cannot be made, a full disk, a file locked by another tool, a file
// that is not a database or is damaged), each against a real SQLite file.
#include "exchange_feed.h"
#include "second_connection.h"

#include "record/record_queries.h"
#include "record/record_report.h"
#include "record/record_schema.h"
#include "record/record_statement.h"
#include "record/record_store.h"
#include "record/recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using kt::record::Recorder;
using kt::record::RecordStore;

namespace {

kt::record::SessionFacts session() {
    return {QDateTime::currentMSecsSinceEpoch(), 3600, QStringLiteral("王工"),
            QStringLiteral("1.0.0")};
}

// A store recording to a file in a fresh folder, with its recorder and a feed of exchanges.
struct Recording {
    explicit Recording(const QString& file = QStringLiteral("record.sqlite"))
        : path(folder.filePath(file)) {
        store.open(path);
    }
    QTemporaryDir folder;
    QString path;
    RecordStore store;
    Recorder recorder{store, session()};
    ExchangeFeed feed;
};

QStringList entriesOf(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestRecordStore : public QObject {
    Q_OBJECT

private slots:
    void aNewFileGetsTheNewestSchemaInWalMode() {
        Recording recording;
        QVERIFY(recording.store.recording());
        QVERIFY2(recording.store.status().contains(recording.path),
                 qPrintable(recording.store.status()));
        QCOMPARE(recording.store.trouble(), std::nullopt);
        SecondConnection look(recording.path);
        QCOMPARE(look.value(QStringLiteral("PRAGMA user_version")).toInt(),
                 kt::record::schemaVersion());
        QCOMPARE(look.value(QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
        for (const char* table : {"session", "instrument", "visit", "exchange", "reading",
                                  "parameter_write", "address_change", "device_info"}) {
            QCOMPARE(look.count(QString::fromLatin1(table)), 0);
        }
    }

    void aReopenedFileKeepsItsRowsAndSchema() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        {
            RecordStore store;
            store.open(path);
            Recorder recorder(store, session());
            ExchangeFeed feed;
            recorder.exchangeEnded(feed.read());
        }
        RecordStore store;
        store.open(path);
        QVERIFY(store.recording());
        SecondConnection look(path);
        QCOMPARE(look.count(QStringLiteral("exchange")), 1);
        QCOMPARE(look.value(QStringLiteral("PRAGMA user_version")).toInt(),
                 kt::record::schemaVersion());
    }

    void aFileOfTheFirstVersionIsBroughtUpToDateKeepingItsRows() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        {
            SecondConnection old(path);
            QSqlDatabase database = old.database();
            QString error;
            QVERIFY2(kt::record::migrate(database, &error, 1), qPrintable(error));
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO session VALUES(1, 1767225600000, 28800, '王工', '0.9.0')")));
            QCOMPARE(old.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
        }
        RecordStore store;
        store.open(path);
        QVERIFY(store.recording());
        SecondConnection look(path);
        QCOMPARE(look.value(QStringLiteral("PRAGMA user_version")).toInt(),
                 kt::record::schemaVersion());
        QCOMPARE(look.value(QStringLiteral("SELECT operator FROM session")).toString(),
                 QStringLiteral("王工"));
        QCOMPARE(look.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name ="
                                           " 'address_change_by_visit'"))
                     .toInt(),
                 1);
    }

    // A file of the version before: its readings get their start register from their request,
    // an as-found that was a read from register 2 gives way to the first read of rows 0 to 8,
    // its writes keep their numbers as the text typed, corrections go into the new table, and
    // its purposes and outcomes are named by their words.
    void aFileOfThePreviousVersionIsBroughtUpToDate() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        // The version before readings kept their start register, writes their typed text
        // and the record its edits.
        const int previous = 2;
        {
            SecondConnection old(path);
            QSqlDatabase database = old.database();
            QString error;
            QVERIFY2(kt::record::migrate(database, &error, previous), qPrintable(error));
            const QStringList rows{
                "INSERT INTO session VALUES(1, 1767225600000, 28800, '王工', '0.9.0')",
                "INSERT INTO instrument VALUES(1, 'port:COM1/1', NULL, 1, 1, NULL, NULL)",
                "INSERT INTO visit VALUES(1, 1, 1, 1, '/dev/ttyUSB0', 9600, 1, 1767225600000,"
                " 1767225609000, 4, 1, 1, 4)",
                // seq 1: ten registers from register 2; seq 2: ten from 0; seq 3: a write;
                // seq 4: ten from 0 again.
                "INSERT INTO exchange VALUES(1, 1, 1, 1767225600000, 0, 0, NULL, 30000,"
                " x'01030002000AE5CC', NULL)",
                "INSERT INTO exchange VALUES(2, 1, 2, 1767225601000, 0, 0, NULL, 30000,"
                " x'01030000000AC5CD', NULL)",
                "INSERT INTO exchange VALUES(3, 1, 3, 1767225602000, 2, 0, NULL, 30000,"
                " x'010600040096C9F5', NULL)",
                "INSERT INTO exchange VALUES(4, 1, 4, 1767225603000, 0, 0, NULL, 30000,"
                " x'01030000000AC5CD', NULL)",
                "INSERT INTO reading VALUES(1, x'0000000000000000000000000000000000000000')",
                "INSERT INTO reading VALUES(2, x'0929000000000000000A00000000000000000000')",
                "INSERT INTO reading VALUES(4, x'0929000000000000009600000000000000000000')",
                "INSERT INTO parameter_write VALUES(3, 1, 0, 1.5, 150, 1, 1, 150, 4)",
            };
            for (const QString& row : rows) {
                QVERIFY2(old.exec(row), qPrintable(old.lastError + QStringLiteral(": ") + row));
            }
        }
        RecordStore store;
        store.open(path);
        QVERIFY2(store.recording(), qPrintable(store.status()));
        SecondConnection look(path);
        QCOMPARE(look.value(QStringLiteral("PRAGMA user_version")).toInt(),
                 kt::record::schemaVersion());
        // Its exchanges' purposes and outcomes, kept as numbers then, are words now.
        QCOMPARE(look.value(QStringLiteral("SELECT group_concat(purpose || '/' || outcome, ' ')"
                                           " FROM (SELECT * FROM exchange ORDER BY seq)"))
                     .toString(),
                 QStringLiteral("read/ok read/ok write/ok read/ok"));
        QCOMPARE(look.value(QStringLiteral("SELECT group_concat(start_register) FROM (SELECT"
                                           " start_register FROM reading ORDER BY exchange_id)"))
                     .toString(),
                 QStringLiteral("2,0,0"));
        QCOMPARE(look.value(QStringLiteral("SELECT as_found_seq || '/' || as_left_seq || '/' ||"
                                           " last_complete_seq FROM visit"))
                     .toString(),
                 QStringLiteral("2/4/4"));
        QVERIFY(look.value(QStringLiteral("SELECT typed_text FROM parameter_write")).isNull());
        QCOMPARE(look.count(QStringLiteral("edit")), 0);
        const auto sessions = kt::record::sessionsOf(store.database(), 1);
        QCOMPARE(sessions.size(), 1u);
        QCOMPARE(sessions.front().writes.size(), 1u);
        QCOMPARE(sessions.front().writes.front().typedText, QStringLiteral("1.5"));
        QCOMPARE(sessions.front().asLeftOf(sessions.front().writes.front()),
                 QStringLiteral("1.50"));
        QCOMPARE(look.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }

    void aFileOfANewerVersionIsLeftAlone() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        {
            SecondConnection newer(path);
            QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = 99")));
        }
        RecordStore store;
        store.open(path);
        QVERIFY(!store.recording());
        QVERIFY2(store.status().contains(QStringLiteral("无法")), qPrintable(store.status()));
        SecondConnection look(path);
        QCOMPARE(look.value(QStringLiteral("PRAGMA user_version")).toInt(), 99);
    }

    void pollingIsBatchedWritesAreCommittedAtOnce() {
        Recording recording;
        SecondConnection look(recording.path);
        recording.recorder.exchangeEnded(recording.feed.read());
        recording.recorder.exchangeEnded(recording.feed.noReply());
        QCOMPARE(look.count(QStringLiteral("exchange")), 0);
        // Within the batch time the readings are in the file.
        QTRY_COMPARE_WITH_TIMEOUT(look.count(QStringLiteral("exchange")), 2,
                                  2 * RecordStore::kLatestCommitMs);
        QCOMPARE(look.count(QStringLiteral("reading")), 1);

        recording.recorder.exchangeEnded(recording.feed.read());
        recording.recorder.exchangeEnded(recording.feed.write(0, 1.5, 150));
        // The write and everything before it, without waiting for the batch.
        QCOMPARE(look.count(QStringLiteral("exchange")), 4);
        QCOMPARE(look.count(QStringLiteral("parameter_write")), 1);
        QCOMPARE(look.value(QStringLiteral("SELECT sent FROM parameter_write")).toInt(), 150);
        QCOMPARE(look.value(QStringLiteral("SELECT typed FROM parameter_write")).toDouble(), 1.5);
        QCOMPARE(look.value(QStringLiteral("SELECT operator FROM session")).toString(),
                 QStringLiteral("王工"));
        QCOMPARE(look.value(QStringLiteral("SELECT utc_offset FROM session")).toInt(), 3600);
    }

    void aPollHalfASecondAfterTheOldestUncommittedOneCommitsThemAll() {
        Recording recording;
        SecondConnection look(recording.path);
        recording.recorder.exchangeEnded(recording.feed.read());
        recording.recorder.exchangeEnded(recording.feed.read());
        QCOMPARE(look.count(QStringLiteral("exchange")), 0);
        // No event is handled meanwhile: the commit comes with the poll, not from a timer.
        QThread::msleep(RecordStore::kBatchMs + 50);
        recording.recorder.exchangeEnded(recording.feed.read());
        QCOMPARE(look.count(QStringLiteral("exchange")), 3);
    }

    // Named before any instrument answered, the name is the session's; named later, it is
    // not; a correction is kept as an edit beside the value it replaced.
    void theOperatorIsFixedWhenTheSessionStartsAndCorrectedByAnEdit() {
        Recording recording;
        recording.recorder.setOperator(QStringLiteral("赵工"));
        recording.recorder.exchangeEnded(recording.feed.write(0, 1.0, 100));
        recording.recorder.setOperator(QStringLiteral("钱工"));
        recording.recorder.exchangeEnded(recording.feed.write(1, 1.0, 100));
        SecondConnection look(recording.path);
        QCOMPARE(look.value(QStringLiteral("SELECT operator FROM session")).toString(),
                 QStringLiteral("赵工"));
        QCOMPARE(look.count(QStringLiteral("edit")), 0);

        const qint64 session = look.value(QStringLiteral("SELECT id FROM session")).toLongLong();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(recording.store.correctOperator(session, QStringLiteral(" 孙工 ")));
        QVERIFY(recording.store.correctOperator(session, QStringLiteral("孙工"))); // no change
        QVERIFY(!recording.store.correctOperator(session, QStringLiteral("  ")));
        QCOMPARE(look.value(QStringLiteral("SELECT operator FROM session")).toString(),
                 QStringLiteral("孙工"));
        QCOMPARE(look.count(QStringLiteral("edit")), 1);
        QCOMPARE(look.value(QStringLiteral("SELECT what || '|' || previous || '|' || value ||"
                                           " '|' || session_id FROM edit"))
                     .toString(),
                 QStringLiteral("operator|赵工|孙工|%1").arg(session));
        QVERIFY(look.value(QStringLiteral("SELECT at FROM edit")).toLongLong() >= before);
    }

    // A line that went away is a fact of the session, with its time, in the session's report;
    // before any instrument answered there is no session for it.
    void aLostLineIsAFactOfTheSession() {
        Recording recording;
        kt::exchange::PortEvent lost{recording.feed.now, kt::exchange::PortState::Lost,
                                     recording.feed.device, 9600, recording.feed.com};
        recording.recorder.portChanged(lost);
        QVERIFY(recording.store.commitNow());
        QCOMPARE(SecondConnection(recording.path).count(QStringLiteral("line_loss")), 0);

        recording.recorder.exchangeEnded(recording.feed.read());
        lost.at = recording.feed.now;
        recording.recorder.portChanged(lost);
        kt::exchange::PortEvent closed = lost;
        closed.state = kt::exchange::PortState::Closed;
        recording.recorder.portChanged(closed);
        QVERIFY(recording.store.commitNow());
        const auto sessions = kt::record::sessionsOf(recording.store.database(), 1);
        QCOMPARE(sessions.size(), 1u);
        QCOMPARE(sessions.front().lineLosses, std::vector<qint64>{kt::exchange::epochMs(lost.at)});
        const QString report = kt::record::reportHtml(sessions.front());
        QVERIFY2(report.contains(QStringLiteral("线路中断 ") +
                                 sessions.front().timeText(kt::exchange::epochMs(lost.at))),
                 qPrintable(report));
    }

    void aStationThatNeverAnsweredIsNoInstrument_data() {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<bool>("instrument");
        using kt::exchange::Outcome;
        using kt::exchange::Purpose;
        QTest::newRow("no reply") << int(Outcome::NoReply) << int(Purpose::Poll) << false;
        QTest::newRow("short reply") << int(Outcome::Short) << int(Purpose::Read) << false;
        QTest::newRow("crc error") << int(Outcome::CrcError) << int(Purpose::Poll) << false;
        QTest::newRow("another station")
            << int(Outcome::WrongStation) << int(Purpose::Read) << false;
        QTest::newRow("unanswered write") << int(Outcome::NoReply) << int(Purpose::Write) << false;
        QTest::newRow("address read")
            << int(Outcome::NoReply) << int(Purpose::AddressRead) << false;
        QTest::newRow("exception reply") << int(Outcome::Exception) << int(Purpose::Read) << true;
        QTest::newRow("reply") << int(Outcome::Ok) << int(Purpose::Read) << true;
    }
    void aStationThatNeverAnsweredIsNoInstrument() {
        QFETCH(int, outcome);
        QFETCH(int, purpose);
        QFETCH(bool, instrument);
        Recording recording;
        auto& feed = recording.feed;
        feed.station = purpose == int(kt::exchange::Purpose::AddressRead) ? 250 : 9;
        for (int tick = 0; tick < 3; ++tick) {
            auto ended = purpose == int(kt::exchange::Purpose::Write)
                             ? feed.write(0, 1.0, 100)
                             : feed.read(static_cast<kt::exchange::Purpose>(purpose));
            ended.outcome = static_cast<kt::exchange::Outcome>(outcome);
            if (ended.outcome != kt::exchange::Outcome::Ok) {
                ended.payload = {};
            }
            recording.recorder.exchangeEnded(ended);
        }
        QVERIFY(recording.store.commitNow());
        SecondConnection look(recording.path);
        for (const char* table : {"session", "instrument", "visit"}) {
            QVERIFY2(look.count(QString::fromLatin1(table)) == (instrument ? 1 : 0), table);
        }
        QCOMPARE(look.count(QStringLiteral("exchange")), instrument ? 3 : 0);
        QCOMPARE(recording.recorder.started(), instrument);

        // Once it answers, it is an instrument from that reply on.
        recording.recorder.exchangeEnded(feed.read());
        QVERIFY(recording.store.commitNow());
        QCOMPARE(look.count(QStringLiteral("instrument")), 1);
        QCOMPARE(look.count(QStringLiteral("exchange")), instrument ? 4 : 1);
    }

    // Rows 0 to 8 are a read from register 0 with function 3 of 9 registers or more; any other
    // read keeps its start register and is no as-found.
    void asFoundIsOnlyAReadOfRowsZeroToEight_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("complete");
        QTest::newRow("ten from 0") << 10 << 0 << 3 << true;
        QTest::newRow("nine from 0") << 9 << 0 << 3 << true;
        QTest::newRow("eight from 0") << 8 << 0 << 3 << false;
        QTest::newRow("eight from 2") << 8 << 2 << 3 << false;
        QTest::newRow("one from 4") << 1 << 4 << 3 << false;
        QTest::newRow("ten from 0, function 4") << 10 << 0 << 4 << false;
    }
    void asFoundIsOnlyAReadOfRowsZeroToEight() {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, function);
        QFETCH(bool, complete);
        Recording recording;
        const auto read = recording.feed.read(kt::exchange::Purpose::Read, count, start,
                                              static_cast<std::uint8_t>(function));
        recording.recorder.exchangeEnded(read);
        QVERIFY(recording.store.commitNow());
        SecondConnection look(recording.path);
        QCOMPARE(look.value(QStringLiteral("SELECT start_register FROM reading")).toInt(), start);
        QCOMPARE(look.value(QStringLiteral("SELECT length(raw) FROM reading")).toInt(), 2 * count);
        for (const char* column : {"as_found_seq", "as_left_seq", "last_complete_seq"}) {
            const QVariant seq =
                look.value(QStringLiteral("SELECT %1 FROM visit").arg(QLatin1String(column)));
            QVERIFY2(seq.isNull() != complete, column);
        }
    }

    // Every integer goes into the file as an integer, the text typed as text. The driver binds
    // a `long` (std::int64_t here) as text, which the columns' affinity would hide.
    void valuesAreKeptWithTheirTypes() {
        for (const QVariant& bound :
             {kt::record::bindable(std::int64_t{1767225600000}), kt::record::bindable(7),
              kt::record::bindable(true), kt::record::bindable(std::uint64_t{9})}) {
            QCOMPARE(bound.typeId(), int(QMetaType::LongLong));
        }
        Recording recording;
        recording.recorder.exchangeEnded(recording.feed.read());
        recording.recorder.exchangeEnded(
            recording.feed.write(0, 2.0, 200, true, QStringLiteral("2.00")));
        SecondConnection look(recording.path);
        const QStringList integers{
            QStringLiteral("SELECT typeof(started_at) || typeof(utc_offset) FROM session"),
            QStringLiteral("SELECT typeof(seq) || typeof(at) || typeof(round_trip_us)"
                           " FROM exchange LIMIT 1"),
            QStringLiteral("SELECT typeof(com) || typeof(baud) || typeof(station) ||"
                           " typeof(first_seen) || typeof(last_seen) || typeof(exchanges) ||"
                           " typeof(as_found_seq) || typeof(last_complete_seq) FROM visit"),
            QStringLiteral("SELECT typeof(parameter) || typeof(sent) || typeof(answered)"
                           " FROM parameter_write"),
            QStringLiteral("SELECT typeof(start_register) FROM reading"),
        };
        for (const QString& statement : integers) {
            const QString types = look.value(statement).toString();
            QVERIFY2(!types.isEmpty() &&
                         types.split(QStringLiteral("integer"), Qt::SkipEmptyParts).isEmpty(),
                     qPrintable(statement + QStringLiteral(": ") + types));
        }
        // A purpose and an outcome are kept by their file words, never by a number.
        QCOMPARE(look.value(QStringLiteral("SELECT group_concat(purpose || '/' || outcome || '/' ||"
                                           " typeof(purpose), ' ') FROM exchange"))
                     .toString(),
                 QStringLiteral("poll/ok/text write/ok/text"));
        QCOMPARE(look.value(QStringLiteral("SELECT typed_text || '|' || typeof(typed_text) FROM"
                                           " parameter_write"))
                     .toString(),
                 QStringLiteral("2.00|text"));
    }

    void asFoundIsTheFirstCompleteReadAsLeftTheLastAfterTheLastWrite() {
        Recording recording;
        auto& feed = recording.feed;
        auto& recorder = recording.recorder;
        recorder.exchangeEnded(feed.read(kt::exchange::Purpose::Read, 4)); // incomplete
        const auto found = feed.read();
        recorder.exchangeEnded(found);
        recorder.exchangeEnded(feed.read());
        const auto write = feed.write(1, 0.5, 50);
        recorder.exchangeEnded(write);
        const auto check = feed.read();
        recorder.exchangeEnded(check);
        recorder.writeChecked(feed.confirm(write, check));
        const auto left = feed.read();
        recorder.exchangeEnded(left);
        recorder.exchangeEnded(feed.read(kt::exchange::Purpose::Read, 4)); // incomplete
        QVERIFY(recording.store.commitNow());

        SecondConnection look(recording.path);
        QCOMPARE(look.value(QStringLiteral("SELECT as_found_seq FROM visit")).toULongLong(),
                 found.request.id);
        QCOMPARE(look.value(QStringLiteral("SELECT as_left_seq FROM visit")).toULongLong(),
                 left.request.id);
        QCOMPARE(look.value(QStringLiteral("SELECT writes FROM visit")).toInt(), 1);
        QCOMPARE(look.value(QStringLiteral("SELECT exchanges FROM visit")).toInt(), 7);
        QCOMPARE(look.value(QStringLiteral("SELECT confirmed FROM parameter_write")).toInt(), 1);
        QCOMPARE(
            look.value(QStringLiteral("SELECT checked_by_seq FROM parameter_write")).toULongLong(),
            check.request.id);
        const QByteArray raw =
            look.value(QStringLiteral("SELECT raw FROM reading r JOIN exchange e"
                                      " ON e.id = r.exchange_id WHERE e.seq = %1")
                           .arg(left.request.id))
                .toByteArray();
        QCOMPARE(raw.size(), 20);
        QCOMPARE(static_cast<quint8>(raw[10]) << 8 | static_cast<quint8>(raw[11]), 50);
    }

    void aWriteAfterTheLastCompleteReadLeavesNoAsLeft() {
        Recording recording;
        recording.recorder.exchangeEnded(recording.feed.read());
        recording.recorder.exchangeEnded(recording.feed.write(0, 1.0, 100, false));
        QVERIFY(recording.store.commitNow());
        SecondConnection look(recording.path);
        QVERIFY(look.value(QStringLiteral("SELECT as_left_seq FROM visit")).isNull());
        QCOMPARE(look.value(QStringLiteral("SELECT answered FROM parameter_write")).toInt(), 0);
        QVERIFY(look.value(QStringLiteral("SELECT confirmed FROM parameter_write")).isNull());
    }

    void theDeviceInformationNamesTheInstrument() {
        Recording recording;
        recording.recorder.exchangeEnded(recording.feed.read());
        QVERIFY(recording.store.commitNow());
        SecondConnection look(recording.path);
        QCOMPARE(look.value(QStringLiteral("SELECT identity FROM instrument i JOIN visit v"
                                           " ON v.instrument_id = i.id"))
                     .toString(),
                 QStringLiteral("port:COM1/1"));
        recording.recorder.exchangeEnded(
            recording.feed.deviceInfo(QStringLiteral("KT4400R-TH V2.1")));
        QCOMPARE(look.value(QStringLiteral("SELECT identity FROM instrument i JOIN visit v"
                                           " ON v.instrument_id = i.id"))
                     .toString(),
                 QStringLiteral("info:KT4400R-TH V2.1"));
        QCOMPARE(look.value(QStringLiteral("SELECT text FROM device_info")).toString(),
                 QStringLiteral("KT4400R-TH V2.1"));
    }

    void theLogIsCopiedIntoTheFileBesideTheEventLoop() {
        Recording recording;
        QSqlQuery automatic(recording.store.database());
        QVERIFY(automatic.exec(QStringLiteral("PRAGMA wal_autocheckpoint")) && automatic.next());
        QCOMPARE(automatic.value(0).toInt(), 0);
        automatic.finish();
        const qint64 emptyFile = QFileInfo(recording.path).size();
        for (int commit = 0; commit < RecordStore::kCommitsPerCheckpoint; ++commit) {
            recording.recorder.exchangeEnded(recording.feed.read());
            QVERIFY(recording.store.commitNow());
        }
        QTRY_COMPARE_WITH_TIMEOUT(recording.store.checkpoints(), 1, 5000);
        QVERIFY2(QFileInfo(recording.path).size() > emptyFile,
                 qPrintable(QString::number(QFileInfo(recording.path).size())));
        SecondConnection look(recording.path);
        QCOMPARE(look.count(QStringLiteral("reading")), RecordStore::kCommitsPerCheckpoint);
    }

    void aFolderThatCannotBeMadeRecordsNothingAndSaysSoOnce() {
        // Root may write anywhere; a folder below a regular file cannot be made by anyone.
        QTemporaryDir folder;
        QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecordStore store;
        QSignalSpy said(&store, &RecordStore::said);
        store.open(folder.filePath(QStringLiteral("not-a-folder/record.sqlite")));
        Recorder recorder(store, session());
        ExchangeFeed feed;
        recorder.exchangeEnded(feed.read());
        recorder.exchangeEnded(feed.write(0, 1.0, 100));
        QVERIFY(!store.commitNow());
        QVERIFY(!store.recording());
        QCOMPARE(said.count(), 1);
        QVERIFY2(store.status().contains(QStringLiteral("无法")), qPrintable(store.status()));
        QCOMPARE(store.trouble(), store.status());
        QCOMPARE(store.pendingCount(), 0u);
    }

    void aFullDiskKeepsTheRowsUntilThereIsRoom() {
        Recording recording;
        QSignalSpy said(&recording.store, &RecordStore::said);
        recording.recorder.exchangeEnded(recording.feed.read());
        QVERIFY(recording.store.commitNow());
        // The database may grow no further: SQLite answers SQLITE_FULL, as on a full disk.
        QSqlDatabase database = recording.store.database();
        QSqlQuery limit(database);
        QVERIFY(limit.exec(QStringLiteral("PRAGMA page_count")) && limit.next());
        const int pages = limit.value(0).toInt();
        QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
        limit.finish();
        for (int read = 0; read < 400; ++read) {
            recording.recorder.exchangeEnded(recording.feed.read());
        }
        recording.recorder.exchangeEnded(recording.feed.write(2, 3.0, 300));
        QVERIFY(!recording.store.commitNow());
        QVERIFY(!recording.store.commitNow());
        QCOMPARE(said.count(), 1);
        QVERIFY2(recording.store.status().contains(QStringLiteral("磁盘已满")),
                 qPrintable(recording.store.status()));
        QCOMPARE(recording.store.pendingCount(), 401u);
        {
            SecondConnection look(recording.path);
            QCOMPARE(look.count(QStringLiteral("exchange")), 1);
            QCOMPARE(look.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                     QStringLiteral("ok"));
        }

        QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
        limit.finish();
        QVERIFY(recording.store.commitNow());
        QCOMPARE(said.count(), 2);
        QVERIFY2(recording.store.status().contains(QStringLiteral("恢复")),
                 qPrintable(recording.store.status()));
        SecondConnection look(recording.path);
        QCOMPARE(look.count(QStringLiteral("exchange")), 402);
        QCOMPARE(look.count(QStringLiteral("parameter_write")), 1);
    }

    void aFileLockedByAnotherToolIsWrittenOnceItIsFree() {
        Recording recording;
        QSignalSpy said(&recording.store, &RecordStore::said);
        recording.recorder.exchangeEnded(recording.feed.read());
        QVERIFY(recording.store.commitNow());
        SecondConnection other(recording.path);
        QVERIFY2(other.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(other.lastError));
        QElapsedTimer waited;
        waited.start();
        recording.recorder.exchangeEnded(recording.feed.write(0, 2.0, 200));
        QVERIFY(!recording.store.commitNow());
        // Neither try waited for the lock.
        QVERIFY2(waited.elapsed() < 250, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(said.count(), 1);
        QVERIFY2(recording.store.status().contains(QStringLiteral("锁定")),
                 qPrintable(recording.store.status()));
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
        // The next batch writes what was kept.
        QTRY_COMPARE_WITH_TIMEOUT(other.count(QStringLiteral("parameter_write")), 1,
                                  4 * RecordStore::kLatestCommitMs);
        QCOMPARE(other.count(QStringLiteral("exchange")), 2);
        QCOMPARE(said.count(), 2);
    }

    void aSecondToolOnTheSameFileRecordsBesideTheFirst() {
        Recording first;
        RecordStore secondStore;
        secondStore.open(first.path);
        QVERIFY(secondStore.recording());
        Recorder second(secondStore, session());
        ExchangeFeed feed;
        first.recorder.exchangeEnded(first.feed.write(0, 1.0, 100));
        second.exchangeEnded(feed.write(1, 1.0, 100));
        SecondConnection look(first.path);
        QCOMPARE(look.count(QStringLiteral("session")), 2);
        QCOMPARE(look.count(QStringLiteral("parameter_write")), 2);
    }

    void aDamagedFileIsMovedAsideAndANewOneStarted_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("keptFrom"); // bytes of a valid database kept before the damage
        QTest::newRow("text") << QByteArray("time,station\n2026-12-31,1\n") << 0;
        QTest::newRow("damaged pages") << QByteArray(8192, '\x5a') << 100;
    }
    void aDamagedFileIsMovedAsideAndANewOneStarted() {
        QFETCH(QByteArray, content);
        QFETCH(int, keptFrom);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        QByteArray bytes = content;
        if (keptFrom > 0) {
            {
                RecordStore store;
                store.open(path);
                Recorder recorder(store, session());
                ExchangeFeed feed;
                recorder.exchangeEnded(feed.write(0, 1.0, 100));
            }
            QFile valid(path);
            QVERIFY(valid.open(QIODevice::ReadOnly));
            bytes = valid.read(keptFrom) + content;
            valid.close();
            QVERIFY(QFile::remove(path));
        }
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
        damaged.close();

        RecordStore store;
        QSignalSpy said(&store, &RecordStore::said);
        store.open(path);
        QVERIFY(store.recording());
        QCOMPARE(said.count(), 1);
        QVERIFY2(store.status().contains(QStringLiteral("已损坏")), qPrintable(store.status()));
        QCOMPARE(store.trouble(), store.status());
        const QStringList files = entriesOf(folder).filter(QStringLiteral(".damaged-"));
        QCOMPARE(files.size(), 1);
        QVERIFY2(store.status().contains(files.first()), qPrintable(store.status()));
        // The time is in the name, and the bytes are as they were.
        QVERIFY2(files.first().contains(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))),
                 qPrintable(files.first()));
        QFile aside(folder.filePath(files.first()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);

        Recorder recorder(store, session());
        ExchangeFeed feed;
        recorder.exchangeEnded(feed.write(0, 1.0, 100));
        SecondConnection look(path);
        QCOMPARE(look.count(QStringLiteral("parameter_write")), 1);
        QCOMPARE(look.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_record_store.moc"
