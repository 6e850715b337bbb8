// The record in the whole program: a record that cannot be kept is said once over the main
// window at start, as well as in the record tab.
#include "recording_sink.h"

#include "ui/program.h"

#include <QFile>
#include <QLabel>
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
};

QTEST_MAIN(TestRecordProgram)
#include "tst_record_program.moc"
