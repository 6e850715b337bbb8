// Where the second window opens beside the main window, on the screens a bench PC has.
#include "analysis/window_placement.h"

#include <QTest>

namespace {

// Sizes without the frame: with kFrame added, the second window takes at least 480 + 8 = 488
// pixels of the screen's width, and 908 at its preferred size.
constexpr QSize kPreferred(900, 600);
constexpr QSize kLeast(480, 320);
constexpr QSize kFrame(8, 30);
// The main window's frame, as it stands centred or moved by the operator.
constexpr QSize kMainFrame(624, 590);

// moveCenter keeps the size, so on the 1366 wide area the main window stands at x = 371 and leaves
// 371 pixels free on either side.
QRect centred(const QRect& area) {
    QRect main(QPoint(), kMainFrame);
    main.moveCenter(area.center());
    return main;
}

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void besideTheMainWindow_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<bool>("mainMoves");
        QTest::addColumn<bool>("whole");
        const QRect wide(0, 0, 1920, 1040);
        const QRect laptop(0, 0, 1366, 728);
        const QRect small(0, 0, 1024, 728);
        QTest::newRow("1920, centred") << wide << centred(wide) << false << true;
        // The 371 pixels free on either side are less than 488, but 1366 - 624 = 742 in all are
        // enough once the main window moves.
        QTest::newRow("1366, centred: the main window moves aside")
            << laptop << centred(laptop) << true << true;
        QTest::newRow("1366, main window at the left edge")
            << laptop << QRect(QPoint(0, 0), kMainFrame) << false << true;
        QTest::newRow("1366, main window at the right edge")
            << laptop << QRect(QPoint(1366 - 624, 40), kMainFrame) << false << true;
        // An area that starts at x = 1920 shows whether positions are counted from the area's own
        // left edge and not from 0.
        QTest::newRow("1366, a second screen's area")
            << laptop.translated(1920, 0) << centred(laptop.translated(1920, 0)) << true << true;
        // 1024 - 624 = 400 is less than 488 wherever the main window stands, so it stays put and
        // the second window may leave the area.
        QTest::newRow("1024, too narrow for both: past the edge")
            << small << centred(small) << false << false;
    }
    void besideTheMainWindow() {
        QFETCH(QRect, area);
        QFETCH(QRect, main);
        QFETCH(bool, mainMoves);
        QFETCH(bool, whole);
        const kt::WindowPlacement placement =
            kt::placeBeside(area, main, kFrame, kPreferred, kLeast);
        const QRect movedMain(placement.mainTopLeft, main.size());
        const QRect second(placement.topLeft, placement.size + kFrame);
        QCOMPARE(placement.mainTopLeft != main.topLeft(), mainMoves);
        // QRect::intersects needs a shared pixel, so windows that touch edge to edge pass.
        QVERIFY2(!second.intersects(movedMain), "the second window stands over the main window");
        QVERIFY(area.contains(movedMain));
        QCOMPARE(area.contains(second), whole);
        QVERIFY(placement.size.width() >= kLeast.width());
        QVERIFY(placement.size.width() <= kPreferred.width());
        QVERIFY(placement.size.height() <= kPreferred.height());
        if (!mainMoves) {
            return;
        }
        // Moved just enough: the second window at its least width, flush with the screen's edge.
        QCOMPARE(placement.size.width(), kLeast.width());
        QVERIFY(second.right() == area.right() || second.left() == area.left());
    }
};

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
