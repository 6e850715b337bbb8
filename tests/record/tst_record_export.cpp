// What the record gives back: the sessions with their as-found and as-left tables and writes,
// the CSV exports (in process and through kt4400r-tool's command line with no display), and the
// pruning that keeps every session with a write.
#include "commissioning_fixture.h"
#include "headless_run.h"
#include "second_connection.h"

#include "record/record_export.h"
#include "record/record_queries.h"
#include "record/record_report.h"
#include "record/recorder.h"
#include "ui/translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using kt::record::Confirmed;

namespace {

// An export or a prune of the small fixture record ends within a second.
constexpr int kRunLimitMs = 10000;

// The path of the tool comes from the build as a string literal. The time limit goes with each
// run, so a tool that hangs fails the test and does not block it.
HeadlessRun runTool(const QStringList& arguments) {
    return runHeadless(QStringLiteral(KT4400R_TOOL_PATH), arguments, kRunLimitMs);
}

// The numbers of a report's text, without its markup, in the order of their values.
QStringList numbersIn(QString html) {
    // Tags go first, otherwise sizes and widths inside the markup would be counted as numbers of
    // the report.
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QStringList numbers;
    // A number may carry a sign and go on over points and colons: V2.1 gives 2.1 and +08:00 gives
    // 08:00. A date such as 2027-01-02 falls into 2027, -01 and -02, which does no harm as both
    // reports are cut up the same way.
    const QRegularExpression number(QStringLiteral("[-±]?\\d+(?:[.:]\\d+)*"));
    for (const QRegularExpressionMatch& match : number.globalMatch(html)) {
        numbers << match.captured();
    }
    // A translated sentence may put its numbers in another order, so position is dropped. The sort
    // is by text, with "10" before "9", which is enough for comparing two lists sorted alike.
    numbers.sort();
    return numbers;
}

// Returns the lines of an exported file without its byte-order mark. A file that cannot be opened
// gives an empty list, and one without the mark gives a single line saying so, which then shows up
// in the failed comparison.
QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        return {QStringLiteral("no byte-order mark")};
    }
    // The split is at CR LF only, so a line that ended in a bare LF would stay joined to the next
    // one and upset the line count.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The line end after the last row leaves one empty piece, which is removed. Only one is taken
    // away, so a further blank line at the end would still be counted.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

const QString kWriteHeader =
    QStringLiteral("time,operator,port,station,device_info,parameter,as_found,typed,sent,as_left,"
                   "confirmed,serial_number");

} // namespace

class TestRecordExport : public QObject {
    Q_OBJECT

private:
    // Shared rows for the tests that run once per language. It stands outside the slots so that
    // QTest does not run it as a test of its own.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
        QTest::newRow("en") << QStringLiteral("en");
    }

private slots:
    // Runs once before the tests, which share this record and only read it. The tests that add to
    // a record or prune one make a folder of their own, so the counts here stay true in any order.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        path_ = folder_.filePath(QStringLiteral("record.sqlite"));
        Commissioning::write(path_);
    }

    // The commissioning report in English carries the same numbers as the Chinese one, and what
    // was typed as typed.
    void englishReportCarriesTheSameFacts() {
        kt::record::RecordStore store;
        store.open(path_);
        const auto sessions = kt::record::sessionsWithWrites(store.database(), 0);
        QCOMPARE(sessions.size(), 1u);
        const QString chinese = kt::record::reportHtml(sessions.front());
        QString english;
        {
            // The English texts are in force only while this object lives. The report is built
            // inside the scope and kept as a plain string beyond it.
            const kt::Translations translations(kt::Language::English);
            english = kt::record::reportHtml(sessions.front());
        }
        // This comes before the comparison of numbers: had the translation not been loaded, both
        // reports would be the same and the next check would pass without proving anything.
        QVERIFY(english != chinese);
        QCOMPARE(numbersIn(english), numbersIn(chinese));
        for (const QString& typed : {QStringLiteral("王工"), QStringLiteral("KT4400R-TH, V2.1")}) {
            QVERIFY2(english.contains(typed), qPrintable(typed));
        }
        QVERIFY(english.contains(QStringLiteral("KT4400R Commissioning Report")));
    }

    void theSessionHoldsItsTablesAndWritesInOrder() {
        kt::record::RecordStore store;
        store.open(path_);
        const auto instruments = kt::record::instruments(store.database());
        QCOMPARE(instruments.size(), 1u);
        QCOMPARE(instruments.front().title(), QStringLiteral("KT4400R-TH, V2.1"));
        QCOMPARE(instruments.front().writes, 3);
        const auto sessions = kt::record::sessionsOf(store.database(), instruments.front().id);
        QCOMPARE(sessions.size(), 1u);
        const kt::record::SessionRecord& session = sessions.front();
        QCOMPARE(session.operatorName, QStringLiteral("王工"));
        QCOMPARE(session.utcOffset, 28800);
        // Times are shown at the offset stored with the session, 28800 seconds or +08:00, and not
        // in the time zone of the machine running the test.
        QVERIFY(session.timeText(session.firstSeen).endsWith(QStringLiteral("+08:00")));
        // Both tables are optional, so they are checked before the dereferences below. Row 4 goes
        // from 0.10 to 1.50, the effect of the first write.
        QVERIFY(session.asFound && session.asLeft);
        QCOMPARE(session.asFound->text(0), QStringLiteral("23.45"));
        QCOMPARE(session.asFound->text(4), QStringLiteral("0.10"));
        QCOMPARE(session.asLeft->text(4), QStringLiteral("1.50"));
        QCOMPARE(session.writes.size(), 3u);
        QCOMPARE(session.writes[0].confirmed, Confirmed::Yes);
        QCOMPARE(session.writes[1].confirmed, Confirmed::No);
        QCOMPARE(session.writes[2].confirmed, Confirmed::Unread);
        QVERIFY(!session.writes[2].answered);
        // Both the write marked No and the one never read back count as unconfirmed: of three
        // writes only the first is confirmed, which leaves 2.
        QCOMPARE(session.unconfirmedWrites(), 2);
    }

    void theSearchFindsByDeviceInformationOrDate_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("found");
        // The search matches a part of the device information: "TH, V2" is found inside
        // "KT4400R-TH, V2.1". A text in the form of an ISO date finds an instrument by the day it
        // was seen.
        QTest::newRow("device information") << "TH, V2" << 1;
        QTest::newRow("other text") << "KT4400R-L" << 0;
        QTest::newRow("today") << QDate::currentDate().toString(Qt::ISODate) << 1;
        QTest::newRow("another day") << "2020-01-01" << 0;
    }
    void theSearchFindsByDeviceInformationOrDate() {
        QFETCH(QString, search);
        QFETCH(int, found);
        kt::record::RecordStore store;
        store.open(path_);
        QCOMPARE(int(kt::record::instruments(store.database(), search).size()), found);
    }

    // The files' words are the same in every language: scripts read them by those.
    void theWriteExportHasOneRowPerWrite_data() { languages(); }

    void theWriteExportHasOneRowPerWrite() {
        QFETCH(QString, language);
        const QString csv = folder_.filePath(QStringLiteral("writes.csv"));
        const HeadlessRun run =
            runTool({QStringLiteral("--language"), language, QStringLiteral("--export-record"), csv,
                     QStringLiteral("--record"), path_});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QStringList lines = linesOf(csv);
        // One header line and three writes.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], kWriteHeader);
        // A plain split that knows nothing of quotes. The twelve columns give 13 pieces because
        // the quoted device information is cut in two.
        const QStringList first = lines[1].split(QLatin1Char(','));
        QCOMPARE(first.size(), 13); // the device information holds a comma, so it is quoted
        QVERIFY(first[0].endsWith(QStringLiteral("+08:00")));
        // The time changes with each run, so it is only checked for its offset and then cut off
        // together with its comma. In the rest, the typed 1.5 is sent as 150 and read back as
        // 1.50.
        QCOMPARE(
            lines[1].mid(first[0].size() + 1),
            QStringLiteral("王工,COM1,1,\"KT4400R-TH, V2.1\",温度误差校准,0.10,1.5,150,1.50,yes,"));
        QVERIFY2(lines[2].endsWith(QStringLiteral(",-0.25,65510,0.20,no,")), qPrintable(lines[2]));
        QVERIFY2(lines[3].endsWith(QStringLiteral(",30,3,300,30,unread,")), qPrintable(lines[3]));
    }

    // Each write's as-left is its row in the last complete read after it: a read from another
    // register is none, and a write after the last complete read has none. The typed text is
    // as it stood in the box.
    void eachWriteHasTheAsLeftOfTheReadAfterIt() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        {
            // The store and the recorder end with this scope, recorder first, and the file is then
            // opened afresh. What is checked below has been read back from the file.
            kt::record::RecordStore store;
            store.open(path);
            kt::record::Recorder recorder(store, {QDateTime::currentMSecsSinceEpoch(), 28800,
                                                  QStringLiteral("王工"), QStringLiteral("1.0.0")});
            ExchangeFeed feed;
            recorder.exchangeEnded(feed.read(kt::exchange::Purpose::Read));
            recorder.exchangeEnded(feed.write(0, 2.0, 200, true, QStringLiteral("2.00")));
            recorder.exchangeEnded(feed.read(kt::exchange::Purpose::Read));
            recorder.exchangeEnded(feed.write(1, 0.5, 50, true, QStringLiteral(".5")));
            // Six registers from register 4 on. The read comes after the second write and covers
            // its register, yet it does not count as that write's as-left because it is not a
            // complete read.
            recorder.exchangeEnded(feed.read(kt::exchange::Purpose::Read, 6, 4));
        }
        kt::record::RecordStore store;
        store.open(path);
        const QString csv = folder.filePath(QStringLiteral("writes.csv"));
        // An export returns its error text, so an empty string means that the file was written.
        QCOMPARE(kt::record::exportWrites(store.database(), csv, 0), QString());
        const QStringList lines = linesOf(csv);
        QCOMPARE(lines.size(), 3);
        // The complete read after this write supplies the as-left 2.00. The write is still
        // "unread": a matching value in a later read does not confirm it.
        QVERIFY2(lines[1].endsWith(QStringLiteral(",0.10,2.00,200,2.00,unread,")),
                 qPrintable(lines[1]));
        // No complete read follows this write, so its as-left column is empty between 50 and
        // "unread". The typed .5 keeps its missing zero.
        QVERIFY2(lines[2].endsWith(QStringLiteral(",0.20,.5,50,,unread,")), qPrintable(lines[2]));

        // The read from register 4 stands under registers 4 to 9, not 0 to 5.
        const QString readingsCsv = folder.filePath(QStringLiteral("readings.csv"));
        QCOMPARE(kt::record::exportReadings(store.database(), readingsCsv, 0), QString());
        const QStringList readings = linesOf(readingsCsv);
        QCOMPARE(readings.size(), 4);
        // After station 1 come five empty fields, the device information and registers 0 to 3. The
        // six values read follow, beginning with the 2.00 and 0.50 just written, and the last
        // field stays empty.
        QVERIFY2(readings[3].endsWith(QStringLiteral(",1,,,,,,2.00,0.50,30,1.00,0.0001,0,")),
                 qPrintable(readings[3]));
    }

    void theReadingExportHasEveryReading_data() { languages(); }

    void theReadingExportHasEveryReading() {
        QFETCH(QString, language);
        const QString csv = folder_.filePath(QStringLiteral("readings.csv"));
        const HeadlessRun run =
            runTool({QStringLiteral("--language"), language, QStringLiteral("--export-readings"),
                     csv, QStringLiteral("--record"), path_, QStringLiteral("--since"),
                     QDate::currentDate().toString(Qt::ISODate)});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QStringList lines = linesOf(csv);
        QCOMPARE(lines.size(), 1 + 7);
        // The headings are in Chinese in the English run too, since both language rows expect the
        // same first line.
        QVERIFY2(lines[0].startsWith(QStringLiteral("time,station,device_info,温度值 (℃),")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral(
                     ",1,\"KT4400R-TH, V2.1\",23.45,55.12,1200,3.77,0.10,0.20,30,1.00,0.0001,0,")),
                 qPrintable(lines[1]));
    }

    void aLaterSinceLeavesTheWritesOut() {
        const QString csv = folder_.filePath(QStringLiteral("later.csv"));
        const HeadlessRun run = runTool(
            {QStringLiteral("--export-record"), csv, QStringLiteral("--record"), path_,
             QStringLiteral("--since"), QDate::currentDate().addDays(1).toString(Qt::ISODate)});
        QCOMPARE(run.code, 0);
        // An export that finds nothing is not an error: it ends with code 0 and leaves a file
        // holding just the header.
        QCOMPARE(linesOf(csv), QStringList{kWriteHeader});
    }

    void aRecordItCannotReadOrAFileItCannotWriteEndsWithTwo_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("csv");
        QTest::newRow("not a database") << "notes.txt"
                                        << "out.csv";
        QTest::newRow("no such record") << "missing.sqlite"
                                        << "out.csv";
        // notes.txt is an ordinary file, so nothing can be created beneath it. The record itself
        // is good in this row, which leaves the CSV as the only cause of the failure.
        QTest::newRow("csv in a folder that is a file") << "record.sqlite"
                                                        << "notes.txt/out.csv";
    }
    void aRecordItCannotReadOrAFileItCannotWriteEndsWithTwo() {
        QFETCH(QString, record);
        QFETCH(QString, csv);
        // Written anew for each row, as it serves both as a record that is no database and as the
        // folder that is none.
        QFile notes(folder_.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        notes.write("not a record\n");
        notes.close();
        const HeadlessRun run = runTool({QStringLiteral("--export-record"), folder_.filePath(csv),
                                         QStringLiteral("--record"), folder_.filePath(record)});
        QCOMPARE(run.code, 2);
        // One line break on the error output means one message of one line, beginning with the
        // tool's name.
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY(run.err.startsWith(QStringLiteral("kt4400r-tool: ")));
        // SQLite creates a missing file by default when it opens it. An export must not leave an
        // empty record behind where there was none.
        QVERIFY(!QFileInfo::exists(folder_.filePath(QStringLiteral("missing.sqlite"))));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        // The tool was given this file as a record or as part of the CSV path, and it must leave
        // its contents as they were in both cases.
        QCOMPARE(notes.readAll(), QByteArray("not a record\n"));
    }

    void pruningKeepsEverySessionWithAWrite() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        Commissioning::write(path, 40, 50); // polling 40 days ago, writing 50 days ago
        Commissioning::write(path, 10);     // polling 10 days ago, writing today
        {
            SecondConnection look(path);
            QCOMPARE(look.count(QStringLiteral("session")), 4);
        }
        const HeadlessRun run = runTool({QStringLiteral("--prune-record"), QStringLiteral("30"),
                                         QStringLiteral("--record"), path});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        SecondConnection look(path);
        // Of the sessions 40, 50 and 10 days old and the one of today, only the polling of 40 days
        // ago is both past 30 days and without a write. The one of 50 days ago is older but has
        // writes, so three remain.
        QCOMPARE(look.count(QStringLiteral("session")), 3);
        // Three writes from each of the two commissionings, so none was lost with the pruned
        // session.
        QCOMPARE(look.count(QStringLiteral("parameter_write")), 6);
        // Station 7 is the polled one. Its visit of 40 days ago went with its session, and the one
        // of 10 days ago is left.
        QCOMPARE(look.value(QStringLiteral("SELECT count(*) FROM visit WHERE station = 7")).toInt(),
                 1);
        // The check walks the whole database file and answers with the single word ok if its
        // structure is intact after the deletions.
        QCOMPARE(look.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }

private:
    // Lives as long as the test object, so the shared record and the exports written beside it are
    // removed when the program ends.
    QTemporaryDir folder_;
    QString path_;
};

QTEST_GUILESS_MAIN(TestRecordExport)
#include "tst_record_export.moc"
