// The controller while a view beside the window holds the line: the commands are refused with
// the message that says to whom it is lent, what arrives is no reply, a line fault is one as ever.

#include "core/messages.h"
#include "tool_on_pty.h"

#include <QTest>

using kt::Field;
using kt::Lamp;

class TstLineHeld : public QObject {
    Q_OBJECT

private slots:
    void commandsAreRefused_data();
    void commandsAreRefused();
    void portAndBaudChoicesAreRefused();
    void arrivingBytesAreNoReply();
    void lineFaultStillReachesTheWindow();
    void commandsWorkAgainWhenReleased();
};

void TstLineHeld::commandsAreRefused_data() {
    QTest::addColumn<QString>("button");
    for (const char* name : {"comDoOnce", "cmdOneM", "cmdReadAdd", "cmdChangeID", "Command2",
                             "cmdCom", "cmdSet(0)", "cmdSet(4)"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TstLineHeld::commandsAreRefused() {
    QFETCH(QString, button);
    ToolOnPty tool;
    tool.type(QStringLiteral("txtSetID(1)"), QStringLiteral("5"));
    QVERIFY(tool.frm().lease().take(kt::LineHolder::Finder).isEmpty());
    const QString command = tool.window().text(Field::Command);

    tool.click(button);
    QCOMPARE(tool.messages.texts(), QStringList{kt::messages::kLineLentToFinder});
    QVERIFY(tool.nothingSent());
    QVERIFY(!tool.frm().timer2().isActive());
    QVERIFY(tool.comm().portOpen());
    QCOMPARE(tool.window().text(Field::Command), command);
    QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
}

void TstLineHeld::portAndBaudChoicesAreRefused() {
    ToolOnPty tool;
    QVERIFY(tool.frm().lease().take(kt::LineHolder::Finder).isEmpty());
    tool.window().selectBaudEntry(0);
    tool.frm().combo2Click();
    tool.frm().combo1Click();
    // The finder's "使用" too, for a station found by an earlier search.
    tool.frm().useStation(7, 4800);
    QCOMPARE(tool.messages.texts(),
             QStringList({kt::messages::kLineLentToFinder, kt::messages::kLineLentToFinder,
                          kt::messages::kLineLentToFinder}));
    QCOMPARE(tool.frm().CommRate, 9600);
    QCOMPARE(tool.comm().settings(), QStringLiteral("9600,N,8,1"));
    QVERIFY(tool.comm().portOpen());
}

void TstLineHeld::arrivingBytesAreNoReply() {
    ToolOnPty tool;
    QVERIFY(tool.frm().lease().take(kt::LineHolder::Finder).isEmpty());
    tool.instrument->write(QByteArray::fromHex("01030200"));
    QTest::qWait(100);
    QCOMPARE(tool.window().text(Field::State), QString());
    QCOMPARE(tool.window().text(Field::ErrCounter), QStringLiteral("1"));
}

void TstLineHeld::lineFaultStillReachesTheWindow() {
    ToolOnPty tool;
    QVERIFY(tool.frm().lease().take(kt::LineHolder::Finder).isEmpty());
    tool.instrument->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!tool.comm().portOpen(), 3000);
    // The carrier-lost event runs the receive handler as without the hold.
    QCOMPARE(tool.window().text(Field::ErrCounter), QStringLiteral("2"));
}

void TstLineHeld::commandsWorkAgainWhenReleased() {
    ToolOnPty tool;
    QVERIFY(tool.frm().lease().take(kt::LineHolder::Finder).isEmpty());
    tool.frm().lease().giveBack(kt::LineHolder::Finder);
    tool.click(QStringLiteral("Command2"));
    QCOMPARE(tool.nextFrame().toHex(' '), QByteArray("01 26 00 00 00 05 c8 0e"));
    QVERIFY(tool.messages.shown.isEmpty());
}

QTEST_MAIN(TstLineHeld)
#include "tst_line_held.moc"
