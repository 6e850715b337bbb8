// The text boxes' panels copied from the style's cache look exactly as drawn afresh.
#include "ui/main_window.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmapCache>
#include <QTest>

#include <memory>

// Each row grabs one box in a given state through the box's own style, then again after switching
// it to the application's style, and requires identical pixels.
class PanelsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // QPixmapCache is shared by the whole process, so without this a row could be served a
        // panel left there by an earlier row.
        QPixmapCache::clear();
        window_ = std::make_unique<kt::MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void aCopiedPanelHasTheBoxsOwnPixels_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("blackText");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("value box") << "txtValue(0)" << false << false << true;
        QTest::newRow("value box with focus") << "txtValue(3)" << true << false << true;
        QTest::newRow("value box after a reply") << "txtValue(9)" << false << true << true;
        QTest::newRow("interval box") << "txtTimerSet" << false << false << true;
        QTest::newRow("station box with focus") << "txtStationID" << true << false << true;
        QTest::newRow("disabled box") << "txtSetID(1)" << false << false << false;
    }
    void aCopiedPanelHasTheBoxsOwnPixels() {
        QFETCH(QString, box);
        QFETCH(bool, focused);
        QFETCH(bool, blackText);
        QFETCH(bool, enabled);
        auto* shown = window_->findChild<QLineEdit*>(box);
        QVERIFY(shown != nullptr);
        // If the box already used the application's style, both pictures would come from the same
        // drawing code and the comparison would prove nothing.
        QVERIFY(shown->style() != QApplication::style());
        shown->setText(QStringLiteral("25.31"));
        // The plain box's panel is in the cache before the state changes.
        (void)shown->grab();
        // The state changes only after the first grab. In the txtValue(3) row, a cache that did
        // not tell focus apart would hand back the unfocused panel, and the comparison at the end
        // would fail.
        shown->setEnabled(enabled);
        if (focused) {
            shown->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(shown->hasFocus());
        }
        if (blackText) {
            QPalette palette = shown->palette();
            // Without a colour group, setColor changes the text colour for active, inactive and
            // disabled alike.
            palette.setColor(QPalette::Text, Qt::black);
            shown->setPalette(palette);
        }

        // The first picture of this state fills the cache, the second is copied from it.
        (void)shown->grab();
        const QImage copied = shown->grab().toImage();
        // Only the style changes between the two pictures; text, focus, palette and enabled state
        // stay as they were.
        shown->setStyle(QApplication::style());
        const QImage drawn = shown->grab().toImage();
        QCOMPARE(copied, drawn);
    }

private:
    std::unique_ptr<kt::MainWindow> window_;
};

QTEST_MAIN(PanelsTest)
#include "tst_ui_panels.moc"
