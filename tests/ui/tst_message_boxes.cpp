// Messages reach the operator as real modal message boxes over the window.
#include "core/messages.h"
#include "ui/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
        QMessageBox* seen = nullptr;
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (seen != nullptr) {
                QCOMPARE(seen->text(), text);
                QCOMPARE(seen->windowTitle(), title);
                QCOMPARE(seen->icon(), warning ? QMessageBox::Warning : QMessageBox::NoIcon);
                QCOMPARE(seen->buttons().size(), 1);
                QCOMPARE(seen->standardButton(seen->buttons().first()), QMessageBox::Ok);
                QVERIFY(seen->isWindow());
                QCOMPARE(seen->parentWidget(), &window);
                QTest::mouseClick(seen->buttons().first(), Qt::LeftButton);
            }
        });
        sink.showMessage({text, title, warning});
        QVERIFY(seen != nullptr);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "tst_message_boxes.moc"
