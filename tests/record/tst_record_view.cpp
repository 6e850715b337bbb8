// The "调试记录" tab on a real record: the instruments, the chosen one's sessions with their
// tables and writes, the search, naming and joining, the operator's name, and the PDF report,
// whose text pdftotext reads back and whose fonts are embedded.
#include "commissioning_fixture.h"
#include "second_connection.h"

#include "record/operator_name.h"
#include "record/record_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// Returns what the program wrote to standard output. A program that cannot start or runs longer
// than 10 seconds gives an empty string, so callers test for text; the exit code and standard
// error are not looked at.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        // The second wait lets the killed process end before its QProcess goes out of scope.
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The view on a record of one commissioning and, 10 days before it, polling at station 7.
struct ViewOnRecord {
    ViewOnRecord() : path(folder.filePath(QStringLiteral("record.sqlite"))) {
        // The record is filled before the store opens it. The view member already exists by now,
        // built on a store that is not yet open, so it is shown only as the last step.
        Commissioning::write(path, 10);
        store.open(path);
        view.resize(900, 700);
        view.show();
    }
    // Finds a row by the exact text of its first column, or gives -1. Naming, joining and
    // refreshing can change the rows, so tests look a title up again before each use instead of
    // keeping a row number.
    int rowOf(const QString& title) {
        for (int row = 0; row < view.instrumentList()->rowCount(); ++row) {
            if (view.instrumentList()->item(row, 0)->text() == title) {
                return row;
            }
        }
        return -1;
    }
    // Declaration order matters: path is derived from folder, and view is built on store.
    // Destruction runs in reverse, so the view goes before its store, and both go before the
    // folder is deleted with the record in it.
    QTemporaryDir folder;
    QString path;
    kt::record::RecordStore store;
    kt::record::RecordView view{store};
};

} // namespace

// Each test builds its own ViewOnRecord in its own temporary folder, so no record is carried from
// one test to the next. The application settings are shared by them all and have to be cleared by
// hand.
class TestRecordView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Settings left by an earlier run would otherwise reach the first views built here.
        QSettings().remove(QStringLiteral("record"));
    }

    void theInstrumentsAndTheChosenOnesSessionsAreShown() {
        ViewOnRecord fixture;
        QTableWidget* list = fixture.view.instrumentList();
        QCOMPARE(list->rowCount(), 2);
        // The last seen first: the commissioned one, known by its device information.
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("KT4400R-TH, V2.1"));
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("COM1"));
        QCOMPARE(list->item(0, 5)->text(), QStringLiteral("3"));
        QCOMPARE(list->item(1, 0)->text(), QStringLiteral("COM1 站号 7"));
        // Nothing has been selected by the test, so the view itself must have chosen the top row
        // and its session for this list and the text below to be filled.
        QCOMPARE(fixture.view.sessionList()->count(), 1);
        QVERIFY2(fixture.view.sessionList()->item(0)->text().contains(QStringLiteral("2 项未确认")),
                 qPrintable(fixture.view.sessionList()->item(0)->text()));
        const QString text = fixture.view.sessionText()->toPlainText();
        for (const char* expected :
             {"23.45", "55.12", "温度误差校准", "%Rh", "0.10", "1.50", "已确认", "未读回确认",
              "3 项写入中有 2 项没有读回确认", "王工", "调试人员签名"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        }
        QVERIFY2(fixture.view.statusLine()->text().contains(fixture.path),
                 qPrintable(fixture.view.statusLine()->text()));
    }

    void theSearchKeepsWhatMatches_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("rows");
        QTest::newRow("device information") << "V2.1" << 1;
        // The fixture's two visits are ten days apart, so a full ISO date matches one instrument:
        // with today at 2024-03-05, this row searches for 2024-03-05 and the next for 2024-02-24.
        QTest::newRow("today") << QDate::currentDate().toString(Qt::ISODate) << 1;
        QTest::newRow("ten days ago")
            << QDate::currentDate().addDays(-10).toString(Qt::ISODate) << 1;
        QTest::newRow("no such day") << "2020-02-02" << 0;
    }
    void theSearchKeepsWhatMatches() {
        QFETCH(QString, search);
        QFETCH(int, rows);
        ViewOnRecord fixture;
        fixture.view.searchBox()->setText(search);
        // The count is read right after setText, with no event loop in between, so the list must
        // be filtered before setText returns.
        QCOMPARE(fixture.view.instrumentList()->rowCount(), rows);
    }

    void anInstrumentIsNamedAndTwoEntriesJoined() {
        ViewOnRecord fixture;
        fixture.view.chooseInstrument(1);
        fixture.view.instrumentList()->setCurrentCell(fixture.rowOf(QStringLiteral("COM1 站号 7")),
                                                      0);
        // Naming and joining act on the current row, which is why the row is selected first each
        // time.
        QVERIFY(fixture.view.nameChosen(QStringLiteral("恒温箱旁的表")));
        QVERIFY(fixture.rowOf(QStringLiteral("恒温箱旁的表")) >= 0);
        // "V2.1" matches one instrument, so front() has an element to return. Its id is the entry
        // that stays; the one selected next is joined into it.
        const qint64 kept =
            kt::record::instruments(fixture.store.database(), QStringLiteral("V2.1")).front().id;
        fixture.view.instrumentList()->setCurrentCell(fixture.rowOf(QStringLiteral("恒温箱旁的表")),
                                                      0);
        QVERIFY(fixture.view.joinChosenInto(kept));
        QCOMPARE(fixture.view.instrumentList()->rowCount(), 1);
        fixture.view.instrumentList()->setCurrentCell(0, 0);
        // One session came from each entry, 1 + 1 = 2, now listed under the single remaining row.
        QCOMPARE(fixture.view.sessionList()->count(), 2);
        // Both are edits beside what they replaced; the sessions stay with their entries.
        SecondConnection look(fixture.path);
        // Neither edit had a previous value. In SQL, joining text with NULL gives NULL, and
        // group_concat skips NULLs, so without coalesce both edits would vanish from the result.
        // With it, a first naming reads "name", ":", "-", ">", value.
        QCOMPARE(look.value(QStringLiteral("SELECT group_concat(what || ':' || coalesce(previous,"
                                           " '-') || '>' || value, ' ') FROM edit"))
                     .toString(),
                 QStringLiteral("name:->恒温箱旁的表 join:->%1").arg(kept));
        QCOMPARE(
            look.value(QStringLiteral("SELECT count(DISTINCT instrument_id) FROM visit")).toInt(),
            2);
    }

    // What the store commits reaches the shown tab without 刷新; a hidden tab reads it when
    // it is shown again.
    void newInstrumentsAndWritesAppearWhileTheTabIsShown() {
        ViewOnRecord fixture;
        kt::record::Recorder recorder(fixture.store,
                                      {QDateTime::currentMSecsSinceEpoch(), 28800,
                                       QStringLiteral("王工"), QStringLiteral("1.0.0")});
        ExchangeFeed feed;
        feed.station = 12;
        recorder.exchangeEnded(feed.write(0, 1.0, 100));
        // The view catches up after a delay, so the check is repeated while events run.
        QTRY_VERIFY(fixture.rowOf(QStringLiteral("COM1 站号 12")) >= 0);
        fixture.view.instrumentList()->setCurrentCell(fixture.rowOf(QStringLiteral("COM1 站号 12")),
                                                      0);
        QVERIFY(fixture.view.sessionList()->item(0)->text().contains(QStringLiteral("写入 1")));
        recorder.exchangeEnded(feed.write(1, 1.0, 100));
        // The row is not selected again after the second write, so the refresh has to keep the
        // chosen instrument for the first session to go from 1 write to 2.
        QTRY_VERIFY(fixture.view.sessionList()->item(0)->text().contains(QStringLiteral("写入 2")));

        fixture.view.hide();
        feed.station = 13;
        recorder.exchangeEnded(feed.write(0, 1.0, 100));
        // Waiting out a whole refresh interval and 200 ms more shows that the hidden view did not
        // read, not merely that it had yet to do so.
        QTest::qWait(kt::record::RecordView::kRefreshMs + 200);
        QCOMPARE(fixture.rowOf(QStringLiteral("COM1 站号 13")), -1);
        fixture.view.show();
        // A plain check without retries: the reading must be done by the time show() returns.
        QVERIFY(fixture.rowOf(QStringLiteral("COM1 站号 13")) >= 0);
    }

    // The session's line is whole in the second window at its usual size and at the size it
    // opens with beside the main window on a 1366x768 screen.
    void theSessionLineIsWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("opening size") << QSize(900, 600);
        QTest::newRow("beside the main window at 1366x768") << QSize(480, 600);
    }
    void theSessionLineIsWhole() {
        QFETCH(QSize, window);
        ViewOnRecord fixture;
        fixture.view.hide();
        QTabWidget tabs;
        tabs.addTab(&fixture.view, QStringLiteral("调试记录"));
        tabs.resize(window);
        tabs.show();
        // Widths mean something only once the window is up and its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QListWidget* sessions = fixture.view.sessionList();
        QCOMPARE(sessions->count(), 1);
        const QString line = sessions->item(0)->text();
        // The text's width in pixels is held against the viewport, which leaves out the frame and
        // any vertical scroll bar, and against the item's own rectangle, which could be narrower
        // than the text.
        const int needed = sessions->fontMetrics().horizontalAdvance(line);
        QVERIFY2(needed < sessions->viewport()->width() &&
                     sessions->visualItemRect(sessions->item(0)).width() >= needed,
                 qPrintable(QStringLiteral("%1: %2 px in %3 px")
                                .arg(line)
                                .arg(needed)
                                .arg(sessions->viewport()->width())));
        // addTab made the view a child of the tab widget, and removeTab does not undo that. The
        // view is a member of the fixture, so it must be detached before tabs is destroyed and
        // deletes its children.
        tabs.removeTab(0);
        fixture.view.setParent(nullptr);
    }

    void aSessionsOperatorIsCorrectedWithTheNameItReplaced() {
        ViewOnRecord fixture;
        QVERIFY(fixture.view.correctButton()->isEnabled());
        QVERIFY(fixture.view.correctChosenOperator(QStringLiteral("孙工")));
        QVERIFY2(fixture.view.sessionList()->item(0)->text().contains(QStringLiteral("孙工")),
                 qPrintable(fixture.view.sessionList()->item(0)->text()));
        const QString text = fixture.view.sessionText()->toPlainText();
        // The text must name both the replaced operator and the new one, so a correction adds to
        // the record's account instead of silently overwriting it.
        for (const char* expected : {"记录的更正", "操作人员由“王工”改为“孙工”"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        }
    }

    void theOperatorsNameIsRememberedOnce() {
        ViewOnRecord fixture;
        QCOMPARE(fixture.view.operatorBox()->text(), kt::record::operatorName());
        QSignalSpy named(&fixture.view, &kt::record::RecordView::operatorNamed);
        fixture.view.operatorBox()->setText(QStringLiteral("赵工"));
        // setText does not emit editingFinished, so the end of typing is signalled by hand.
        emit fixture.view.operatorBox()->editingFinished();
        QCOMPARE(named.count(), 1);
        QCOMPARE(kt::record::operatorName(), QStringLiteral("赵工"));
        // A second view on a fresh record starts with the new name, which therefore comes from the
        // settings and not from the first view or its record.
        ViewOnRecord again;
        QCOMPARE(again.view.operatorBox()->text(), QStringLiteral("赵工"));
        // Keeps this name from prefilling the views of later tests.
        QSettings().remove(QStringLiteral("record"));
    }

    void theReportCarriesTheTableAndItsFont() {
        ViewOnRecord fixture;
        const QString pdf = fixture.folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(fixture.view.saveReport(pdf));
        // "-layout" keeps the table's columns in place, and the final "-" sends the text to
        // standard output, where run() collects it.
        const QString text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing (is poppler-utils installed?)");
        for (const char* expected :
             {"KT4400R 仪表调试报告", "温度值", "℃", "23.45", "55.12", "0.10", "1.50", "65510",
              "KT4400R-TH, V2.1", "王工", "9600", "已确认", "调试人员签名"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QStringLiteral("%1 missing from:\n%2").arg(expected, text)));
        }
        const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
        // This also fails on empty output, so the loop below cannot pass merely because pdffonts
        // gave nothing to examine.
        QVERIFY2(fonts.contains(QStringLiteral("WenQuanYi")), qPrintable(fonts));
        // pdffonts prints two heading lines before the fonts, and splitting after the last newline
        // leaves an empty string; neither describes a font.
        for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2)) {
            if (!line.isEmpty()) {
                // The "emb" column.
                QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));
            }
        }
    }
};

QTEST_MAIN(TestRecordView)
#include "tst_record_view.moc"
