// The second window's views are built when it is first shown, not at start; the models behind
// them collect from the start.
#include "tool_on_pty.h"

#include "analysis/traffic_view.h"
#include "record/record_view.h"
#include "trend/trend_view.h"
#include "ui/calibration_view.h"
#include "ui/find_view.h"

#include <QTabBar>
#include <QTabWidget>

class TestAnalysisWindow : public QObject {
    Q_OBJECT

private slots:
    void theViewsAreBuiltWhenFirstShown() {
        ToolOnPty tool;
        kt::AnalysisWindow& analysis = tool.program->analysis();
        const QStringList titles{"通信记录", "调试记录", "趋势图", "查找设备", "校准"};
        QCOMPARE(analysis.tabs()->count(), titles.size());
        QCOMPARE(analysis.findChild<kt::TrafficView*>(), nullptr);
        QCOMPARE(analysis.findChild<kt::record::RecordView*>(), nullptr);
        QCOMPARE(analysis.findChild<kt::trend::TrendView*>(), nullptr);
        QCOMPARE(analysis.findChild<kt::find::FindView*>(), nullptr);
        QCOMPARE(analysis.findChild<kt::calibration::CalibrationView*>(), nullptr);

        // What ends before the window is shown is there when it is.
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame().size(), 8);
        tool.instrument->write(QByteArray::fromHex("0103020064B9AF"));
        QTRY_COMPARE(tool.program->traffic().store().size(), std::size_t{1});

        analysis.bringUp(tool.program->trendTab());
        const QTabBar* bar = analysis.tabs()->tabBar();
        for (int index = 0; index < titles.size(); ++index) {
            QCOMPARE(analysis.tabs()->tabText(index), titles[index]);
            // Laid out again with its title once shown: the tab is as wide as its title at least.
            QVERIFY2(bar->tabRect(index).width() >=
                         bar->fontMetrics().horizontalAdvance(titles[index]),
                     qPrintable(titles[index]));
        }
        QCOMPARE(analysis.tabs()->currentIndex(), tool.program->trendTab());
        QVERIFY(qobject_cast<kt::trend::TrendView*>(analysis.tabs()->currentWidget()));
        auto* traffic = qobject_cast<kt::TrafficView*>(analysis.tabs()->widget(0));
        QVERIFY(traffic != nullptr);
        analysis.bringUp(tool.program->trafficTab());
        QTRY_COMPARE(traffic->model().rowCount(), 1);
        QVERIFY(analysis.findChild<kt::record::RecordView*>() != nullptr);
        QVERIFY(analysis.findChild<kt::find::FindView*>() != nullptr);
    }
};

QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysis_window.moc"
