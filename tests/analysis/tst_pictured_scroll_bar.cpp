// The traffic table's scroll bar, laid on the screen from a picture it keeps, shows what a scroll
// bar shows, and is drawn again only when what it shows changes.
#include "analysis/pictured_scroll_bar.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

class TestPicturedScrollBar : public QObject {
    Q_OBJECT

private slots:
    // Each step changes the range or the value, as a batch of rows does, and the picture
    // must follow wherever the slider moves or changes length.
    void showsWhatAScrollBarShows_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("steps"); // (maximum, value)
        QTest::newRow("following a growing log")
            << Qt::Vertical << QSize(16, 613)
            << QList<QPoint>{{0, 0}, {40, 40}, {400, 400}, {5000, 5000}, {5400, 5400}};
        QTest::newRow("scrolled back")
            << Qt::Vertical << QSize(16, 300) << QList<QPoint>{{900, 900}, {900, 0}, {900, 450}};
        QTest::newRow("horizontal")
            << Qt::Horizontal << QSize(900, 16) << QList<QPoint>{{300, 0}, {300, 120}, {0, 0}};
    }
    void showsWhatAScrollBarShows() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, steps);
        QScrollBar plain(orientation);
        kt::PicturedScrollBar pictured(orientation);
        for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&pictured)}) {
            bar->resize(size);
            bar->setPageStep(25);
        }
        for (const QPoint& step : steps) {
            for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&pictured)}) {
                bar->setRange(0, step.x());
                bar->setValue(step.y());
            }
            QVERIFY2(
                pictured.grab().toImage() == plain.grab().toImage(),
                qPrintable(QStringLiteral("maximum %1, value %2").arg(step.x()).arg(step.y())));
        }
    }

    // At its least length at the bottom, the slider does not move as rows are added: the bar
    // is not drawn again.
    void aSliderThatStaysIsNotDrawnAgain() {
        kt::PicturedScrollBar bar(Qt::Vertical);
        bar.resize(16, 400);
        bar.setPageStep(25);
        bar.setRange(0, 100000);
        bar.setValue(100000);
        bar.grab();
        const int drawn = bar.drawings();
        for (int rows = 1; rows <= 5; ++rows) {
            bar.setRange(0, 100000 + rows * 20);
            bar.setValue(bar.maximum());
            bar.grab();
        }
        QCOMPARE(bar.drawings(), drawn);
        bar.setValue(0);
        bar.grab();
        QCOMPARE(bar.drawings(), drawn + 1);
    }
};

QTEST_MAIN(TestPicturedScrollBar)
#include "tst_pictured_scroll_bar.moc"
