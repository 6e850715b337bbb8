// The record tab's 全部工位 against a real PostgreSQL server the test starts itself: every
// bench's instruments and calibrations with the bench's name, any certificate reprinted from
// the server's rows; a server that is away is said in the tab, never in a box.

#include "calibration_fixture.h"
#include "exchange_feed.h"
#include "postgres_server.h"

#include "record/calibration_store.h"
#include "record/record_queries.h"
#include "record/record_store.h"
#include "record/record_view.h"
#include "record/recorder.h"
#include "record/shared_record.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using kt::record::RecordView;

namespace {

// Only a test that fails spends the whole 30 seconds: each QTRY wait ends as soon as its condition
// holds.
constexpr int kWaitMs = 30000;

// A bench's record file shared with the server under its name, with one calibration kept
// unless told otherwise.
struct Bench {
    // The store has to be open before the SharedRecord is built on it. The calibration is recorded
    // after that, so it reaches the server through sharing that is already set up.
    Bench(const QString& uri, const QString& name, bool calibrated = true) {
        store.open(folder.filePath(QStringLiteral("record.sqlite")));
        shared = std::make_unique<kt::record::SharedRecord>(store, uri, name);
        QString error;
        if (!calibrated) {
            return;
        }
        // A calibration that could not be recorded leaves numbers empty, and the test that needs
        // one checks for that before it goes on.
        if (const auto given =
                kt::record::recordCalibration(store, calibration_fixture::run(), &error)) {
            numbers = *given;
        }
    }
    // Members are destroyed in reverse order: sharing ends first, then the store closes, and the
    // folder with the record file goes last. Moving the folder below the store would delete the
    // file under an open store.
    QTemporaryDir folder;
    kt::record::RecordStore store;
    std::unique_ptr<kt::record::SharedRecord> shared;
    std::vector<QString> numbers;
};

// Every row needs an item in the column asked for, because item() gives null for a cell that was
// never filled.
QStringList column(const QTableWidget* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        texts << table->item(row, column)->text();
    }
    return texts;
}

} // namespace

// One server is started for all the tests, so rows of an earlier test may still be there when the
// next one runs. The tests therefore use bench names of their own and find their rows by name, not
// by position or by the length of the list.
class TestSharedRecordView : public QObject {
    Q_OBJECT

    PostgresServer server_;

private slots:
    // Qt Test runs this once before the first test and runs none of them if it fails, so a server
    // that does not start is reported here with its own error text.
    void initTestCase() { QVERIFY2(server_.start(), qPrintable(server_.error())); }

    void everyBenchIsShownAndItsCertificatesReprinted() {
        Bench first(server_.uri(), QStringLiteral("工位甲"));
        Bench second(server_.uri(), QStringLiteral("工位乙"));
        QVERIFY(!first.numbers.empty() && !second.numbers.empty());
        // Both benches must have reached the server before the view reads it; otherwise the list
        // could lack one of them.
        QTRY_VERIFY_WITH_TIMEOUT(first.shared->state() == QStringLiteral("共享记录：已同步") &&
                                     second.shared->state() == QStringLiteral("共享记录：已同步"),
                                 kWaitMs);

        RecordView view(first.store);
        view.showSharing({server_.uri(), QStringLiteral("工位甲")});
        QVERIFY(view.scopeBox()->isVisibleTo(&view));
        // The spy exists before the scope changes, so an answer is counted however early it comes.
        QSignalSpy shown(&view, &RecordView::allBenchesShown);
        // Index 1 is all benches, index 0 this bench's own file. The scope changes at once, but
        // the rows can be relied on only after allBenchesShown.
        view.scopeBox()->setCurrentIndex(1);
        QVERIFY(view.showsAllBenches());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        const QStringList benches = column(view.instrumentList(), 0);
        QVERIFY2(benches.contains(QStringLiteral("工位甲")) &&
                     benches.contains(QStringLiteral("工位乙")),
                 qPrintable(benches.join(u',')));

        // The other bench's instrument: its calibration listed, its certificate from the server.
        const int row = int(benches.indexOf(QStringLiteral("工位乙")));
        // Without the clear, the signal of the first list would already satisfy the next wait, and
        // the calibrations would be checked before the chosen row's answer came.
        shown.clear();
        view.instrumentList()->setCurrentCell(row, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        QCOMPARE(view.calibrationList()->count(), 1);
        // The certificate saved below belongs to this calibration, whose number must be among
        // those the second bench was given when it recorded.
        const QString number = view.shownCalibrations().front().reportNumber;
        QVERIFY2(std::find(second.numbers.begin(), second.numbers.end(), number) !=
                     second.numbers.end(),
                 qPrintable(number));
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("reprint.pdf"));
        QVERIFY(view.saveCertificate(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF begins with these five bytes, so this shows that a document was written, not what
        // it says.
        QVERIFY(file.read(5) == "%PDF-");

        // Back to this bench: the file's own list again, without a bench column.
        view.scopeBox()->setCurrentIndex(0);
        QVERIFY(!view.showsAllBenches());
        // With all benches shown, column 0 holds the bench and the instrument's name stands in
        // column 1; the own list has six columns and no bench.
        QCOMPARE(view.instrumentList()->columnCount(), 6);
    }

    // A bench's edits as the server's rows give them: an entry renamed, another joined to it
    // with its session, and of two writes the one no read confirmed.
    void editsAndChecksAreShownAsTheBenchLeftThem() {
        // No calibration is kept here, so the two instruments counted below come only from the
        // recorder's exchanges.
        Bench bench(server_.uri(), QStringLiteral("工位丁"), false);
        kt::record::Recorder recorder(bench.store, {QDateTime::currentMSecsSinceEpoch(), 3600,
                                                    QStringLiteral("李工"), QStringLiteral("1.0")});
        ExchangeFeed feed;
        feed.station = 5;
        recorder.exchangeEnded(feed.read());
        // This write gets no writeChecked call and stays unconfirmed. The next one is paired with
        // the read that follows it, which gives two writes with one unconfirmed.
        recorder.exchangeEnded(feed.write(1, 2.5, 250));
        const kt::exchange::Ended confirmed = feed.write(2, 1.5, 150);
        recorder.exchangeEnded(confirmed);
        const kt::exchange::Ended check = feed.read();
        recorder.exchangeEnded(check);
        recorder.writeChecked(feed.confirm(confirmed, check));
        // Only the port changes, yet the next read counts as another instrument: hence two
        // entries, and a second session that holds no write.
        feed.com = 2;
        recorder.exchangeEnded(feed.read());
        bench.store.commitNow();
        QTRY_VERIFY_WITH_TIMEOUT(bench.shared->state() == QStringLiteral("共享记录：已同步"),
                                 kWaitMs);
        const auto entries = kt::record::instruments(bench.store.database());
        QCOMPARE(entries.size(), std::size_t(2));
        QVERIFY(bench.store.nameInstrument(entries[0].id, QStringLiteral("甲炉")));
        QVERIFY(bench.store.joinInstruments(entries[0].id, entries[1].id));
        bench.store.commitNow();
        QTRY_VERIFY_WITH_TIMEOUT(bench.shared->state() == QStringLiteral("共享记录：已同步"),
                                 kWaitMs);

        RecordView view(bench.store);
        view.showSharing({server_.uri(), QStringLiteral("工位丁")});
        QSignalSpy shown(&view, &RecordView::allBenchesShown);
        view.scopeBox()->setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        const QStringList benches = column(view.instrumentList(), 0);
        // Two entries were recorded, but the joined one must not keep a row of its own.
        QCOMPARE(benches.count(QStringLiteral("工位丁")), 1);
        const int row = int(benches.indexOf(QStringLiteral("工位丁")));
        QCOMPARE(view.instrumentList()->item(row, 1)->text(), QStringLiteral("甲炉"));
        shown.clear();
        view.instrumentList()->setCurrentCell(row, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        // One session from each of the two joined entries.
        QCOMPARE(view.sessionList()->count(), 2);
        QStringList lines;
        for (int line = 0; line < view.sessionList()->count(); ++line) {
            lines << view.sessionList()->item(line)->text();
        }
        // The line reads two writes, one not confirmed. Exactly one session may say so, since the
        // other holds a single read.
        QVERIFY2(lines.filter(QStringLiteral("李工  写入 2（1 项未确认）")).size() == 1,
                 qPrintable(lines.join(u'\n')));
        // A session of the server's list is not read from this bench's file.
        view.sessionList()->setCurrentRow(1);
        QVERIFY(!view.trendButton()->isEnabled());
    }

    // allBenchesShown must come after a failed read too, or this wait would run out. The failure
    // is told by the text and by the empty list.
    void aServerAwayIsSaidInTheTab() {
        QTemporaryDir folder;
        kt::record::RecordStore store;
        store.open(folder.filePath(QStringLiteral("record.sqlite")));
        RecordView view(store);
        // A closed port on this machine: refused at once.
        view.showSharing({QStringLiteral("postgresql://bench@127.0.0.1:1/kt"), QString()});
        QSignalSpy shown(&view, &RecordView::allBenchesShown);
        view.scopeBox()->setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        // Only the opening words are compared, so whatever follows them may vary.
        QVERIFY2(view.sessionText()->toPlainText().startsWith(
                     QStringLiteral("全部工位：不能读取共享记录服务器")),
                 qPrintable(view.sessionText()->toPlainText()));
        QCOMPARE(view.instrumentList()->rowCount(), 0);
    }
};

QTEST_MAIN(TestSharedRecordView)
#include "tst_shared_record_view.moc"
