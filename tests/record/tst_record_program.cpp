// The record in the whole program: a record that cannot be kept is said once over the main
// window at start, as well as in the record tab.
#include "recording_sink.h"

#include "record/sharing_choice.h"
#include "ui/program.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestRecordProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aRecordThatCannotBeKeptIsSaidOnceOverTheWindow_data() {
        QTest::addColumn<QString>("file"); // made in the folder first: the blocker or the record
        QTest::addColumn<QByteArray>("bytes"); // what it holds
        QTest::addColumn<QString>("record");   // the record's path in the folder
        QTest::addColumn<QString>("said");     // in the message, or empty for none
        QTest::newRow("a folder that cannot be made")
            << "blocker" << QByteArray("a file") << "blocker/record.sqlite"
            << "无法";
        QTest::newRow("a damaged file")
            << "record.sqlite" << QByteArray("time,station\n") << "record.sqlite"
            << "已损坏";
        QTest::newRow("a good file") << "other" << QByteArray() << "record.sqlite"
                                     << "";
    }
    void aRecordThatCannotBeKeptIsSaidOnceOverTheWindow() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, record);
        QFETCH(QString, said);
        QTemporaryDir folder;
        QFile made(folder.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.write(bytes);
        made.close();

        RecordingSink messages;
        kt::Program program(&messages);
        program.recordTo(folder.filePath(record));
        program.start();
        // The port's own messages aside, those that speak of the record.
        auto aboutTheRecord = [&messages] {
            return messages.texts().filter(QStringLiteral("调试记录"));
        };
        if (said.isEmpty()) {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(aboutTheRecord(), QStringList());
            return;
        }
        QTRY_COMPARE(aboutTheRecord().size(), 1);
        QVERIFY2(aboutTheRecord().first().contains(said), qPrintable(aboutTheRecord().first()));
        QCOMPARE(aboutTheRecord().first(), program.recordView().statusLine()->text());
        for (const kt::Message& message : messages.shown) {
            if (message.text.contains(QStringLiteral("调试记录"))) {
                QCOMPARE(message.title, QStringLiteral("出错提示"));
                QVERIFY(message.warning);
            }
        }
        QCoreApplication::processEvents();
        QCOMPARE(aboutTheRecord().size(), 1);
    }

    // A server that cannot be reached: said on the record tab's first line, built before or
    // after, never in a message box; the server and bench entered in the tab are remembered.
    void anUnreachableServerIsSaidInTheTabOnly() {
        QTemporaryDir folder;
        RecordingSink messages;
        kt::Program program(&messages);
        program.recordTo(folder.filePath(QStringLiteral("record.sqlite")));
        const QString away = QStringLiteral("postgresql://bench@127.0.0.1:1/kt4400r");
        program.shareRecord({away, QStringLiteral("工位七")});
        program.start();
        QTRY_VERIFY_WITH_TIMEOUT(
            program.sharedRecord()->state().contains(QStringLiteral("服务器不可达")), 15000);
        QLabel* line = program.recordView().sharedLine();
        QCOMPARE(line->text(), program.sharedRecord()->state());
        QVERIFY2(line->text().startsWith(QStringLiteral("待上传 ")), qPrintable(line->text()));
        QCOMPARE(program.recordView().serverBox()->text(), away);
        QCOMPARE(program.recordView().benchBox()->text(), QStringLiteral("工位七"));
        QCOMPARE(messages.texts().filter(QStringLiteral("共享记录")), QStringList());
        QCOMPARE(messages.texts().filter(QStringLiteral("服务器")), QStringList());

        // Entered in the tab: remembered, and shared from then on.
        const QString other = QStringLiteral("postgresql://bench@127.0.0.1:2/kt4400r");
        program.recordView().serverBox()->setText(other);
        emit program.recordView().serverBox()->editingFinished();
        QCOMPARE(kt::record::rememberedSharing().uri, other);
        QCOMPARE(kt::record::rememberedSharing().benchName, QStringLiteral("工位七"));
        QTRY_VERIFY_WITH_TIMEOUT(line->text().contains(QStringLiteral("服务器不可达")), 15000);

        // A password in the address is refused, and never remembered.
        program.recordView().serverBox()->setText(
            QStringLiteral("postgresql://bench:secret@127.0.0.1/kt4400r"));
        emit program.recordView().serverBox()->editingFinished();
        QVERIFY2(line->text().contains(QStringLiteral("服务器地址无效")), qPrintable(line->text()));
        QVERIFY(!kt::record::rememberedSharing().uri.contains(QStringLiteral("secret")));
        QVERIFY(!program.sharedRecord());
    }
};

QTEST_MAIN(TestRecordProgram)
#include "tst_record_program.moc"
