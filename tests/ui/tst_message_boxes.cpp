// Messages reach the operator as real modal message boxes over the window.
#include "core/messages.h"
#include "ui/message_box_sink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace {

// What a message box showed while it was up, taken down before it closed.
struct ShownBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    bool isWindow = false;
    const QWidget* parent = nullptr;
    bool closedByItsFirstButton = false;
};

// Longer than any box takes to come up and go on a loaded machine; short enough that a failing
// test ends at once.
constexpr std::chrono::milliseconds kBoxLimit{2000};

// Runs `show`, which opens a modal box and returns once it is closed. As soon as a message box
// is the active modal widget, takes down what it shows and presses its first button, as the
// operator would. Any modal dialog still up at the time limit is closed, so the caller's checks
// run after every box is gone and a failing one never leaves a box waiting for an operator.
std::optional<ShownBox> closeTheBoxShownBy(const std::function<void()>& show) {
    std::optional<ShownBox> seen;
    bool forced = false;
    const QDeadlineTimer limit(kBoxLimit);
    QTimer watcher;
    watcher.setInterval(std::chrono::milliseconds(5));
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box != nullptr && !seen) {
            ShownBox shown;
            shown.text = box->text();
            shown.title = box->windowTitle();
            shown.icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                shown.buttons << box->standardButton(button);
            }
            shown.isWindow = box->isWindow();
            shown.parent = box->parentWidget();
            seen = shown;
            if (!box->buttons().isEmpty()) {
                box->buttons().first()->click();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal);
                   dialog != nullptr && limit.hasExpired()) {
            forced = true;
            dialog->done(QDialog::Rejected);
        }
    });
    watcher.start();
    show();
    watcher.stop();
    if (seen) {
        seen->closedByItsFirstButton = !forced;
    }
    return seen;
}

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsAModalBoxWithOneOkButton_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("warning");
        QTest::newRow("plain") << kt::messages::kPortClosed << kt::messages::kAppTitle << false;
        QTest::newRow("open failure")
            << kt::messages::kOpenFailure << kt::messages::kOpenFailureTitle << true;
    }
    void showsAModalBoxWithOneOkButton() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(bool, warning);
        QWidget window;
        window.show();
        kt::MessageBoxSink sink(&window);
        const std::optional<ShownBox> seen = closeTheBoxShownBy([&] {
            sink.showMessage({text, title, warning});
        });
        QVERIFY2(seen.has_value(), "no message box came up");
        QCOMPARE(seen->text, text);
        QCOMPARE(seen->title, title);
        QCOMPARE(seen->icon, warning ? QMessageBox::Warning : QMessageBox::NoIcon);
        QCOMPARE(seen->buttons, QList<QMessageBox::StandardButton>({QMessageBox::Ok}));
        QVERIFY(seen->isWindow);
        QCOMPARE(seen->parent, &window);
        QVERIFY2(seen->closedByItsFirstButton, "OK did not close the box");
    }
};

QTEST_MAIN(MessageBoxTest)
#include "tst_message_boxes.moc"
