// The record tab's 全部工位 against a real PostgreSQL server the test starts itself: every
// bench's instruments and calibrations with the bench's name, any certificate reprinted from
// the server's rows; a server that is away is said in the tab, never in a box.

#include "calibration_fixture.h"
#include "postgres_server.h"

#include "record/calibration_store.h"
#include "record/record_store.h"
#include "record/record_view.h"
#include "record/shared_record.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using kt::record::RecordView;

namespace {

constexpr int kWaitMs = 30000;

// A bench's record file shared with the server under its name, with one calibration kept.
struct Bench {
    Bench(const QString& uri, const QString& name) {
        store.open(folder.filePath(QStringLiteral("record.sqlite")));
        shared = std::make_unique<kt::record::SharedRecord>(store, uri, name);
        QString error;
        if (const auto given =
                kt::record::recordCalibration(store, calibration_fixture::run(), &error)) {
            numbers = *given;
        }
    }
    QTemporaryDir folder;
    kt::record::RecordStore store;
    std::unique_ptr<kt::record::SharedRecord> shared;
    std::vector<QString> numbers;
};

QStringList column(const QTableWidget* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        texts << table->item(row, column)->text();
    }
    return texts;
}

} // namespace

class TestSharedRecordView : public QObject {
    Q_OBJECT

    PostgresServer server_;

private slots:
    void initTestCase() { QVERIFY2(server_.start(), qPrintable(server_.error())); }

    void everyBenchIsShownAndItsCertificatesReprinted() {
        Bench first(server_.uri(), QStringLiteral("工位甲"));
        Bench second(server_.uri(), QStringLiteral("工位乙"));
        QVERIFY(!first.numbers.empty() && !second.numbers.empty());
        QTRY_VERIFY_WITH_TIMEOUT(first.shared->state() == QStringLiteral("共享记录：已同步") &&
                                     second.shared->state() == QStringLiteral("共享记录：已同步"),
                                 kWaitMs);

        RecordView view(first.store);
        view.showSharing({server_.uri(), QStringLiteral("工位甲")});
        QVERIFY(view.scopeBox()->isVisibleTo(&view));
        QSignalSpy shown(&view, &RecordView::allBenchesShown);
        view.scopeBox()->setCurrentIndex(1);
        QVERIFY(view.showsAllBenches());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        const QStringList benches = column(view.instrumentList(), 0);
        QVERIFY2(benches.contains(QStringLiteral("工位甲")) &&
                     benches.contains(QStringLiteral("工位乙")),
                 qPrintable(benches.join(u',')));

        // The other bench's instrument: its calibration listed, its certificate from the server.
        const int row = int(benches.indexOf(QStringLiteral("工位乙")));
        shown.clear();
        view.instrumentList()->setCurrentCell(row, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        QCOMPARE(view.calibrationList()->count(), 1);
        const QString number = view.shownCalibrations().front().reportNumber;
        QVERIFY2(std::find(second.numbers.begin(), second.numbers.end(), number) !=
                     second.numbers.end(),
                 qPrintable(number));
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("reprint.pdf"));
        QVERIFY(view.saveCertificate(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");

        // Back to this bench: the file's own list again, without a bench column.
        view.scopeBox()->setCurrentIndex(0);
        QVERIFY(!view.showsAllBenches());
        QCOMPARE(view.instrumentList()->columnCount(), 6);
    }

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
        QVERIFY2(view.sessionText()->toPlainText().startsWith(
                     QStringLiteral("全部工位：不能读取共享记录服务器")),
                 qPrintable(view.sessionText()->toPlainText()));
        QCOMPARE(view.instrumentList()->rowCount(), 0);
    }
};

QTEST_MAIN(TestSharedRecordView)
#include "tst_shared_record_view.moc"
