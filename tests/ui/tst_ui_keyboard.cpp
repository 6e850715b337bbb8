/*
 * Checks that a freshly shown window can be worked with Tab and Space, by reading the object name
 * of whichever widget holds the focus. Each test gets its own window from init(), so the focus
 * starts from the same state whatever the test before it did.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Working the shown window from the keyboard alone.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void focusStartsInFunctionCode();
    void tabVisitsEveryShownControlInOrderAndWraps();
    void spacePressesTheClippedDeviceInfoButton();

private:
    std::unique_ptr<kt::MainWindow> window_;
};

namespace {

QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

} // namespace

void KeyboardTest::init() {
    window_ = std::make_unique<kt::MainWindow>();
    window_->show();
    // Being visible is not enough: until the window is active, QApplication::focusWidget() is null
    // and the key clicks have no target. If this check fails, Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void KeyboardTest::focusStartsInFunctionCode() {
    QCOMPARE(focusName(), QStringLiteral("txtFunID"));
}

void KeyboardTest::tabVisitsEveryShownControlInOrderAndWraps() {
    const QStringList cycle = {
        "txtFunID",    "txtDataLength", "txtStartID",  "txtStationID", "cmdReadAdd",  "txtSetID(0)",
        "txtSetID(1)", "cmdChangeID",   "Combo5",      "Combo4",       "Combo3",      "txtState",
        "txtCommand",  "Combo2",        "cmdCom",      "Combo1",       "cmdSet(4)",   "cmdSet(3)",
        "cmdSet(2)",   "cmdSet(1)",     "cmdSet(0)",   "txtValue(7)",  "txtValue(6)", "txtValue(5)",
        "txtValue(4)", "txtValue(3)",   "txtValue(2)", "txtValue(1)",  "txtValue(0)", "txtTimerSet",
        "comDoOnce",   "cmdOneM",       "cmdStopOnce", "Command1",     "Command2",    "TXTtype",
        "txtValue(8)", "txtFunID"};
    QStringList visited{focusName()};
    // The list ends with its first control again, so its 38 entries take 37 presses, the last
    // going from txtValue(8) back to txtFunID. The focus widget is looked up anew for each press,
    // so Tab goes to the control just reached.
    for (qsizetype step = 1; step < cycle.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, cycle);
}

void KeyboardTest::spacePressesTheClippedDeviceInfoButton() {
    QPushButton* button = window_->button(QStringLiteral("Command2"));
    QVERIFY(button != nullptr);
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), QStringLiteral("Command2"));
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(KeyboardTest)
#include "tst_ui_keyboard.moc"
