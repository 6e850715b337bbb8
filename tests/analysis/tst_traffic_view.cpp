// The "通信记录" tab, driven by real exchanges on a pseudo-terminal: the program sends, the test
// answers as the instrument (well, with a broken CRC, with an exception, not at all).
#include "analysis/traffic_view.h"
#include "exchange/outcome_text.h"
#include "recording_sink.h"
#include "tool_on_pty.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using kt::traffic::TrafficModel;

namespace {

// A read of one register from station 1, and replies to it.
const QByteArray kReadOne = QByteArray::fromHex("010300000001840A");
const QByteArray kGoodReply = QByteArray::fromHex("0103020064B9AF");
const QByteArray kCrcBroken = QByteArray::fromHex("0103020064B9AE");
const QByteArray kIllegalAddress = QByteArray::fromHex("018302C0F1");
const QByteArray kDeviceFailure = QByteArray::fromHex("01830440F3");
// As long as a reply of ten registers, and no frame.
const QByteArray kLongNoise = QByteArray(25, '\x5A');

// The table as it is on the screen, painted batch by batch (its rows, its header, its scroll
// bar), is what a full repaint of it shows; when not, both pictures go to the temporary folder.
bool screenShowsWhatARepaintShows(const kt::TrafficView& view) {
    QWidget* table = view.table();
    QWidget* window = table->window();
    const QPoint at = table->mapTo(window, QPoint(0, 0));
    const QImage onScreen =
        table->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), table->width(), table->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage repainted = table->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (onScreen == repainted) {
        return true;
    }
    onScreen.save(QDir::temp().filePath(QStringLiteral("traffic-on-screen.png")));
    repainted.save(QDir::temp().filePath(QStringLiteral("traffic-repainted.png")));
    return false;
}

// A traffic tab of its own over a log that keeps `capacity` exchanges, told of ended exchanges
// directly: a ring small enough to fill and overflow in a few batches.
struct RingTab {
    explicit RingTab(std::size_t capacity) : log(capacity), view(log, messages) {
        view.resize(640, 200);
        view.show();
    }

    // `count` more exchanges, each with its own station, reply and round trip; returns once
    // they are the model's rows.
    bool exchangesEnd(int count) {
        for (int i = 0; i < count; ++i, ++ended) {
            kt::exchange::Ended exchange;
            exchange.request.purpose = kt::exchange::Purpose::Poll;
            exchange.request.sentAt = kt::exchange::WallClock::now();
            exchange.request.frame = {static_cast<std::uint8_t>(1 + ended % 247), 3, 0, 0, 0, 1};
            exchange.received = QByteArray(1 + ended % 9, static_cast<char>(ended));
            exchange.outcome =
                ended % 3 == 0 ? kt::exchange::Outcome::Short : kt::exchange::Outcome::CrcError;
            exchange.roundTripMs = ended;
            log.exchangeEnded(exchange);
        }
        const QString last = QString::number(ended - 1) + QStringLiteral(".0");
        TrafficModel& model = view.model();
        return QTest::qWaitFor(
            [&] {
                return model.rowCount() > 0 &&
                       model.index(model.rowCount() - 1, TrafficModel::RoundTrip).data() == last;
            },
            3000);
    }

    kt::traffic::TrafficLog log;
    RecordingSink messages;
    kt::TrafficView view;
    int ended = 0;
};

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

    bool screenShowsWhatARepaintShows() { return ::screenShowsWhatARepaintShows(*view); }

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
        const QLabel* counts = tab.view->countsLine();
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

    // The hours' table beside the counts: this session's hour, its reads by outcome, and the
    // same saved as CSV.
    void showsAndSavesTheReadsOfEachHour() {
        TrafficTab tab;
        QVERIFY(tab.readAnswered(kGoodReply));
        QVERIFY(tab.readAnswered(kCrcBroken));
        const QTableWidget* hours = tab.view->hoursTable();
        QVERIFY(hours->isHidden());
        tab.view->setHoursShown(true);
        QVERIFY(hours->isVisible());
        QCOMPARE(hours->rowCount(), 1);
        QCOMPARE(hours->item(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(hours->item(0, 2)->text(), QStringLiteral("1")); // 正常
        QCOMPARE(hours->horizontalHeaderItem(3)->text(),
                 kt::exchange::outcomeWords(kt::exchange::Outcome::CrcError));
        QCOMPARE(hours->item(0, 3)->text(), QStringLiteral("1"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hours.csv"));
        QVERIFY(tab.view->saveHoursAs(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QVERIFY2(lines.value(1).contains(",2,1,1,0,0,0,0,0"), lines.value(1).constData());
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

    // Once the ring is full, each batch drops the oldest rows as it adds new ones, so every row
    // shown moves up: the screen must show the rows the model has, batch after batch.
    void aFullRingShowsItsNewestRows_data() {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QList<int>>("batches");
        QTest::newRow("fills, then each batch pushes rows out") << 6 << QList<int>{6, 2, 3};
        QTest::newRow("fills within a batch") << 6 << QList<int>{4, 5};
        QTest::newRow("a batch longer than the ring") << 4 << QList<int>{4, 9};
        QTest::newRow("more rows than the table shows") << 40 << QList<int>{40, 5};
    }
    void aFullRingShowsItsNewestRows() {
        QFETCH(int, capacity);
        QFETCH(QList<int>, batches);
        RingTab tab(static_cast<std::size_t>(capacity));
        for (int batch : batches) {
            QVERIFY(tab.exchangesEnd(batch));
            QCOMPARE(tab.view.model().rowCount(), std::min(tab.ended, capacity));
            QTRY_VERIFY2(screenShowsWhatARepaintShows(tab.view),
                         qPrintable(QStringLiteral("after %1 exchanges the rows on the screen "
                                                   "differ from a full repaint (see traffic-*.png "
                                                   "in the temporary folder)")
                                        .arg(tab.ended)));
        }
        QVERIFY(tab.messages.shown.isEmpty());
    }

    // At the second window's sizes every column shows without scrolling sideways (the request
    // and the reply cut, whole in their tooltips), and the counts show whole.
    void readableAtTheWindowsSizes_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("its least, beside the main window on a 1366x768 screen") << 480;
        QTest::newRow("beside the main window on a 1920x1080 screen") << 651;
        QTest::newRow("its preferred width") << 900;
    }
    void readableAtTheWindowsSizes() {
        QFETCH(int, width);
        TrafficTab tab;
        QVERIFY(tab.readAnswered(kLongNoise));
        QVERIFY(tab.readAnswered(kDeviceFailure));
        QWidget& window = tab.tool.program->analysis();
        // Placed beside the main window, never over it.
        QVERIFY2(!window.frameGeometry().intersects(tab.tool.window().frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        window.resize(width, 600);
        QTableView* table = tab.view->table();
        QTRY_COMPARE(table->window()->width(), width);
        QTRY_VERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        const QFontMetrics metrics = table->fontMetrics();
        for (int row = 0; row < tab.rows(); ++row) {
            for (int column : {TrafficModel::Time, TrafficModel::Purpose, TrafficModel::Station,
                               TrafficModel::RoundTrip}) {
                QVERIFY2(metrics.horizontalAdvance(tab.cell(row, column)) <
                             table->columnWidth(column),
                         qPrintable(tab.cell(row, column)));
            }
            for (int column : {TrafficModel::Request, TrafficModel::Reply}) {
                QCOMPARE(tab.model().index(row, column).data(Qt::ToolTipRole).toString(),
                         tab.cell(row, column));
            }
        }
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("应答不完整")) <
                table->columnWidth(TrafficModel::Outcome));
        QCOMPARE(tab.cell(1, TrafficModel::Outcome), QStringLiteral("异常应答 04 从站设备故障"));

        const QLabel* counts = tab.view->countsLine();
        QTRY_VERIFY(counts->text().contains(QStringLiteral("共 2 条")));
        const QStringList lines = counts->text().split(u'\n');
        for (const QString& line : lines) {
            QVERIFY2(counts->fontMetrics().horizontalAdvance(line) <=
                         counts->contentsRect().width(),
                     qPrintable(line));
        }
        for (const char* part : {"正常 0", "异常应答 1", "应答不完整 0", "无应答 0"}) {
            QVERIFY2(lines.join(u' ').contains(QString::fromUtf8(part)),
                     qPrintable(counts->text()));
        }
        const auto* save = tab.view->findChild<QPushButton*>(QStringLiteral("trafficSave"));
        const QRect countsArea(counts->mapTo(tab.view, QPoint()), counts->size());
        QVERIFY(!countsArea.intersects(QRect(save->mapTo(tab.view, QPoint()), save->size())));
        QVERIFY(tab.view->rect().contains(countsArea));
    }

    // With more rows than it shows, the table's scroll bar takes some of its width: the
    // columns share what is left.
    void theColumnsFitBesideTheScrollBar_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("the least") << 468;
        QTest::newRow("wider") << 640;
    }
    void theColumnsFitBesideTheScrollBar() {
        QFETCH(int, width);
        RingTab tab(100);
        tab.view.resize(width, 300);
        QVERIFY(tab.exchangesEnd(60));
        const QTableView* table = tab.view.table();
        QTRY_VERIFY(table->verticalScrollBar()->isVisible());
        QTRY_COMPARE(table->horizontalHeader()->length(), table->viewport()->width());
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
        // The handle left the end while the rows went on coming: the whole bar as it is now.
        QTest::qWait(1200);
        QVERIFY2(tab.screenShowsWhatARepaintShows(),
                 "after scrolling back the table on the screen differs from a full repaint (see "
                 "traffic-*.png in the temporary folder)");
    }

    // The time of each row is the local time it was sent, also where the local time is not UTC.
    void showsTheLocalTimeOfSending() {
        struct EightHoursAhead {
            EightHoursAhead() { qputenv("TZ", "CST-8"); }
            ~EightHoursAhead() { zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone); }
            const QByteArray zone = qgetenv("TZ");
        } eightHoursAhead;
        RingTab tab(10);
        QVERIFY(tab.exchangesEnd(2));
        for (int row = 0; row < 2; ++row) {
            const std::int64_t sentMs = tab.log.store().at(static_cast<std::size_t>(row)).sentAtMs;
            QCOMPARE(tab.view.model().index(row, TrafficModel::Time).data().toString(),
                     QDateTime::fromMSecsSinceEpoch(sentMs, Qt::UTC)
                         .addSecs(8 * 3600)
                         .toString(QStringLiteral("hh:mm:ss.zzz")));
        }
    }
};

QTEST_MAIN(TestTrafficView)
#include "tst_traffic_view.moc"
