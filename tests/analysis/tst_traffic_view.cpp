// The "通信记录" tab, driven by real exchanges on a pseudo-terminal: the program sends, the test
// answers as the instrument (well, with a broken CRC, with an exception, not at all).
#include "analysis/stamped_line.h"
#include "analysis/traffic_view.h"
#include "tool_on_pty.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

using kt::traffic::TrafficModel;

namespace {

// A read of one register from station 1, and replies to it.
const QByteArray kReadOne = QByteArray::fromHex("010300000001840A");
const QByteArray kGoodReply = QByteArray::fromHex("0103020064B9AF");
const QByteArray kCrcBroken = QByteArray::fromHex("0103020064B9AE");
const QByteArray kIllegalAddress = QByteArray::fromHex("018302C0F1");

struct TrafficTab {
    TrafficTab() {
        tool.type("txtDataLength", QStringLiteral("1"));
        tool.program->analysis().bringUp(tool.program->trafficTab());
        view = tool.program->analysis().findChild<kt::TrafficView*>();
        if (view == nullptr) {
            qFatal("no traffic view");
        }
        show();
    }
    void show() { tool.program->analysis().bringUp(tool.program->analysis().indexOf(view)); }
    TrafficModel& model() { return view->model(); }
    QString cell(int row, int column) { return model().index(row, column).data().toString(); }
    int rows() { return model().rowCount(); }

    // One single read, answered with `reply` (nothing when empty); returns once it has a row.
    bool readAnswered(const QByteArray& reply) {
        const int before = rows();
        tool.click("comDoOnce");
        if (tool.nextFrame() != kReadOne) {
            return false;
        }
        if (!reply.isEmpty()) {
            tool.instrument->write(reply);
        }
        return QTest::qWaitFor([&] { return rows() == before + 1; }, 2000);
    }

    // The table's rows as they are on the screen, painted batch by batch, are what a full
    // repaint of the table shows; when not, both pictures go to the temporary folder.
    bool screenShowsWhatARepaintShows() {
        QWidget* viewport = view->table()->viewport();
        QWidget& window = tool.program->analysis();
        const QPoint at = viewport->mapTo(&window, QPoint(0, 0));
        const QImage onScreen =
            viewport->screen()
                ->grabWindow(window.winId(), at.x(), at.y(), viewport->width(), viewport->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage repainted = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (onScreen == repainted) {
            return true;
        }
        onScreen.save(QDir::temp().filePath(QStringLiteral("traffic-on-screen.png")));
        repainted.save(QDir::temp().filePath(QStringLiteral("traffic-repainted.png")));
        return false;
    }

    ToolOnPty tool;
    kt::TrafficView* view = nullptr;
};

} // namespace

class TestTrafficView : public QObject {
    Q_OBJECT

private slots:
    void eachEndedExchangeIsARowWithItsOutcomeInWords() {
        TrafficTab tab;
        QVERIFY(tab.readAnswered(kGoodReply));
        QVERIFY(tab.readAnswered(kCrcBroken));
        QVERIFY(tab.readAnswered(kIllegalAddress));
        QVERIFY(tab.readAnswered({})); // the reply window passes
        QCOMPARE(tab.rows(), 4);
        QTest::qWait(50); // the last batch painted
        QVERIFY2(tab.screenShowsWhatARepaintShows(),
                 "the rows on the screen differ from a full repaint");
        const QStringList outcomes{
            tab.cell(0, TrafficModel::Outcome), tab.cell(1, TrafficModel::Outcome),
            tab.cell(2, TrafficModel::Outcome), tab.cell(3, TrafficModel::Outcome)};
        QCOMPARE(outcomes, QStringList({"正常", "CRC错误", "异常应答 02 非法数据地址", "无应答"}));
        QCOMPARE(tab.cell(0, TrafficModel::Request), QStringLiteral("01 03 00 00 00 01 84 0A"));
        QCOMPARE(tab.cell(0, TrafficModel::Reply), QStringLiteral("01 03 02 00 64 B9 AF"));
        QCOMPARE(tab.cell(2, TrafficModel::Reply), QStringLiteral("01 83 02 C0 F1"));
        QCOMPARE(tab.cell(3, TrafficModel::Reply), QString());
        QCOMPARE(tab.cell(0, TrafficModel::Purpose), QStringLiteral("单次读取"));
        QCOMPARE(tab.cell(0, TrafficModel::Station), QStringLiteral("1"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                    .match(tab.cell(0, TrafficModel::Time))
                    .hasMatch());
        // The silent one waited its reply window (at 9600 baud about 116 ms).
        const double silentMs = tab.cell(3, TrafficModel::RoundTrip).toDouble();
        QVERIFY2(silentMs >= 100 && silentMs < 2000, qPrintable(QString::number(silentMs)));
        // The counts follow a few times a second.
        const kt::StampedLine* counts = tab.view->countsLine();
        QTRY_VERIFY2(counts->text().contains(QStringLiteral("共 4 条")),
                     qPrintable(counts->text()));
        for (const char* part : {"正常 1", "CRC错误 1", "异常应答 1", "无应答 1", "应答不完整 0"}) {
            QVERIFY2(counts->text().contains(QString::fromUtf8(part)), qPrintable(counts->text()));
        }
        QVERIFY(tab.tool.messages.shown.isEmpty());
    }

    void theFilterShowsOneOutcome() {
        TrafficTab tab;
        QVERIFY(tab.readAnswered(kGoodReply));
        QVERIFY(tab.readAnswered(kCrcBroken));
        QVERIFY(tab.readAnswered(kGoodReply));
        QComboBox* filter = tab.view->filterBox();
        QCOMPARE(filter->itemText(0), QStringLiteral("全部"));
        filter->setCurrentIndex(filter->findText(QStringLiteral("CRC错误")));
        QCOMPARE(tab.rows(), 1);
        QCOMPARE(tab.cell(0, TrafficModel::Reply), QStringLiteral("01 03 02 00 64 B9 AE"));
        // New exchanges pass the filter too.
        QVERIFY(tab.readAnswered(kCrcBroken));
        QVERIFY(tab.readAnswered(kGoodReply) == false); // filtered out: no new row
        QCOMPARE(tab.rows(), 2);
        filter->setCurrentIndex(filter->findText(QStringLiteral("正常")));
        QCOMPARE(tab.rows(), 3);
        filter->setCurrentIndex(0);
        QCOMPARE(tab.rows(), 5);
    }

    void aHiddenTabHasNoRowsAndTakesTheStoreWhenShownAgain() {
        TrafficTab tab;
        QVERIFY(tab.readAnswered(kGoodReply));
        tab.tool.program->analysis().hide();
        QVERIFY(!tab.model().isLive());
        QCOMPARE(tab.rows(), 0);
        tab.tool.click("comDoOnce");
        QCOMPARE(tab.tool.nextFrame(), kReadOne);
        tab.tool.instrument->write(kGoodReply);
        QTRY_COMPARE(tab.tool.program->traffic().store().size(), std::size_t{2});
        QTest::qWait(50);
        QCOMPARE(tab.rows(), 0);
        tab.show();
        QVERIFY(tab.model().isLive());
        QCOMPARE(tab.rows(), 2);
    }

    void copiesTheSelectedRowsTabSeparated() {
        TrafficTab tab;
        QVERIFY(tab.readAnswered(kGoodReply));
        QVERIFY(tab.readAnswered(kIllegalAddress));
        QVERIFY(tab.readAnswered(kGoodReply));
        QTableView* table = tab.view->table();
        table->selectRow(2);
        table->selectionModel()->select(tab.model().index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QStringList lines = tab.view->selectedRowsText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QStringList first = lines[0].split(u'\t');
        QCOMPARE(first.size(), int(TrafficModel::ColumnCount));
        QCOMPARE(first[TrafficModel::Reply], QStringLiteral("01 03 02 00 64 B9 AF"));
        QCOMPARE(first[TrafficModel::Outcome], QStringLiteral("正常"));
        QCOMPARE(lines[1].split(u'\t')[TrafficModel::Time], tab.cell(2, TrafficModel::Time));
        table->selectRow(1);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text().split(u'\t')[TrafficModel::Outcome],
                 QStringLiteral("异常应答 02 非法数据地址"));
    }

    void savesTheRowsShownWholeOrTellsWhy() {
        TrafficTab tab;
        QVERIFY(tab.readAnswered(kGoodReply));
        QVERIFY(tab.readAnswered({}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("traffic.csv"));
        QVERIFY(tab.view->saveAs(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("time,port,baud,station,")));
        QVERIFY2(lines[1].contains(QStringLiteral(",read,01 03 00 00 00 01 84 0A,01 03 02 00 64 "
                                                  "B9 AF,ok,")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(QStringLiteral(",no-reply,")), qPrintable(lines[2]));
        QVERIFY(tab.tool.messages.shown.isEmpty());

        QVERIFY(!tab.view->saveAs(dir.filePath(QStringLiteral("no-such-folder/traffic.csv"))));
        QCOMPARE(tab.tool.messages.shown.size(), 1);
        QVERIFY(tab.tool.messages.shown[0].text.startsWith(QStringLiteral("无法保存通信记录")));
        QVERIFY(tab.tool.messages.shown[0].warning);
    }

    // Polling at 50 ms with no reply: a row every tick. The view stays on the newest row until
    // the operator scrolls back.
    void followsTheNewestRowUnlessScrolledBack() {
        TrafficTab tab;
        tab.tool.type("txtTimerSet", QStringLiteral("50"));
        tab.tool.click("cmdOneM");
        QScrollBar* bar = tab.view->table()->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 5; }, 10000));
        QTRY_COMPARE(bar->value(), bar->maximum());
        const int seen = tab.rows();
        QTRY_VERIFY(tab.rows() > seen + 3);
        QCOMPARE(bar->value(), bar->maximum());

        // What is on the screen, painted batch by batch, is what a full repaint shows.
        tab.tool.click("cmdStopOnce");
        // Exchanges ended so far, shown or waiting for the next batch of rows.
        const auto stoppedAt = static_cast<int>(tab.tool.program->traffic().store().size());
        QTest::qWait(1200); // the last reply window and batch
        QVERIFY(tab.rows() <= stoppedAt + 1);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY2(tab.screenShowsWhatARepaintShows(),
                 "the rows on the screen differ from a full repaint (see traffic-*.png in the "
                 "temporary folder)");
        tab.tool.click("cmdOneM");

        bar->setValue(0);
        const int scrolledAt = tab.rows();
        QTRY_VERIFY(tab.rows() > scrolledAt + 3);
        QCOMPARE(bar->value(), 0);
        tab.tool.click("cmdStopOnce");
    }
};

QTEST_MAIN(TestTrafficView)
#include "tst_traffic_view.moc"
