/*
 * Compares the main window's caption, flags, colours, icon and drawn lines with fixed values,
 * partly by asking the widgets and partly by reading pixels from grabbed pictures. One window
 * serves all the tests and is not shown, since grab() renders a hidden widget too. Because it is
 * shared, a test that changes it has to put it back, as the resizing test does with the size.
 */
#include "ui/app_icon.h"
#include "ui/line_widget.h"
#include "ui/main_window.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

// The window itself: its frame, size, caption, icon, background and drawn lines.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void titleBarOffersMinimiseAndCloseOnly();
    void clientAreaAndBackground();
    void resizingLeavesControlsInPlace();
    void icon();
    void lines_data();
    void lines();

private:
    kt::MainWindow window_;
};

void WindowTest::titleBarOffersMinimiseAndCloseOnly() {
    QCOMPARE(window_.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(window_.windowTitle(), QStringLiteral("KT4400R温湿度光照度水分一体式显示仪工具软件"));
    const Qt::WindowFlags flags = window_.windowFlags();
    QVERIFY(window_.isWindow());
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void WindowTest::clientAreaAndBackground() {
    QCOMPARE(window_.size(), QSize(615, 482));
    QVERIFY(window_.autoFillBackground());
    QCOMPARE(window_.palette().color(QPalette::Window), QColor(224, 224, 224));
    // findChildren searches at every depth, so frames nested in other frames are checked too.
    for (const QGroupBox* frame : window_.findChildren<QGroupBox*>()) {
        QCOMPARE(frame->palette().color(QPalette::Window), QColor(224, 224, 224));
    }
    // Nothing inside shades it: the window's corner and the inside of a frame show the same grey.
    const QImage seen = window_.grab().toImage();
    QCOMPARE(QColor(seen.pixel(612, 2)), QColor(224, 224, 224));
    QCOMPARE(QColor(seen.pixel(88, 438)), QColor(224, 224, 224));
}

void WindowTest::resizingLeavesControlsInPlace() {
    QWidget* button = window_.button(QStringLiteral("comDoOnce"));
    QVERIFY(button != nullptr);
    // In window coordinates the position would also change if a frame around the button moved,
    // which button->pos() would not show.
    const QPoint before = button->mapTo(&window_, QPoint(0, 0));
    window_.resize(800, 600);
    QCOMPARE(window_.size(), QSize(800, 600));
    QCOMPARE(button->mapTo(&window_, QPoint(0, 0)), before);
    QCOMPARE(button->size(), QSize(65, 25));
    window_.resize(615, 482);
}

void WindowTest::icon() {
    const QIcon icon = kt::appIcon();
    QVERIFY(!icon.isNull());
    // With a 32 x 32 picture in the icon, the pixmap taken next needs no scaling, so the pixels
    // read from it are the picture's own.
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    const QImage picture = icon.pixmap(32, 32).toImage();
    const QColor centreLeft = picture.pixelColor(8, 20);
    QVERIFY(centreLeft.red() > 200 && centreLeft.green() < 120 && centreLeft.blue() < 80);
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(16, 16), QColor(Qt::white)); // the band crosses the middle
    QVERIFY(!window_.windowIcon().isNull());
}

// Both end points are in the parent's coordinates, which lets lines() use them directly as pixel
// positions in the parent's picture.
void WindowTest::lines_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("separator") << QStringLiteral("Line2") << QStringLiteral("Frame3")
                               << QPoint(8, 264) << QPoint(408, 264);
    QTest::newRow("counter slash") << QStringLiteral("Line1(0)") << QStringLiteral("Frame5")
                                   << QPoint(80, 336) << QPoint(72, 352);
}

void WindowTest::lines() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    auto* line = window_.findChild<kt::LineWidget*>(name);
    QVERIFY(line != nullptr);
    QCOMPARE(line->parentWidget()->objectName(), parent);
    QCOMPARE(line->from(), from);
    QCOMPARE(line->to(), to);
    const QImage seen = line->parentWidget()->grab().toImage();
    // Start, middle and end must all be black, so both end points belong to the line. For the
    // counter slash, (80, 336) and (72, 352) add up to (152, 688), which gives (76, 344) as the
    // middle.
    for (const QPoint& at : {from, (from + to) / 2, to}) {
        QCOMPARE(seen.pixelColor(at), QColor(Qt::black));
    }
}

QTEST_MAIN(WindowTest)
#include "tst_ui_window.moc"
