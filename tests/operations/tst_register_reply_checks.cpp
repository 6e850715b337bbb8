// A register reply that does not check as a frame (its CRC, its station, its function) is no
// measurement: the value boxes keep their values, while everything else a reply does (the
// receive text, the counters, the lamp) happens as before.
#include "frame_hex.h"
#include "tool_on_pty.h"

using kt::Field;
using kt::Lamp;

class TestRegisterReplyChecks : public QObject {
    Q_OBJECT

private slots:
    // A read of one register from station 1; each reply says 2.00 in register 0 if decoded.
    void onlyAReplyThatChecksReachesTheBoxes_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("value"); // what box 0 shows afterwards
        const QByteArray good = withCrc(fromHex("01 03 02 00 C8"));
        QTest::newRow("good") << good << "2.00";
        QTest::newRow("a byte count that disagrees, good CRC")
            << withCrc(fromHex("01 03 04 00 C8")) << "2.00";
        QByteArray badCrc = good;
        badCrc[6] = static_cast<char>(badCrc[6] ^ 0x01);
        QTest::newRow("bad CRC") << badCrc << "kept";
        QTest::newRow("another station") << withCrc(fromHex("02 03 02 00 C8")) << "kept";
        QTest::newRow("another function") << withCrc(fromHex("01 04 02 00 C8")) << "kept";
        QTest::newRow("trailing garbage") << good + fromHex("55") << "kept";
    }
    void onlyAReplyThatChecksReachesTheBoxes() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, value);
        ToolOnPty tool;
        tool.type("txtDataLength", QStringLiteral("1"));
        tool.window().setValueText(0, QStringLiteral("kept"));
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame(), fromHex("01 03 00 00 00 01 84 0A"));
        QCOMPARE(tool.window().frontLamp(), Lamp::Yellow);
        const int received = tool.frm().RecvCount;
        tool.instrument->write(reply);
        QTRY_COMPARE(tool.window().text(Field::State), u' ' + toHex(reply));
        QCOMPARE(tool.window().valueText(0), value);
        QCOMPARE(tool.frm().RecvCount, received + 1);
        QCOMPARE(tool.window().text(Field::ErrCounter), QString::number(tool.frm().RecvCount));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        QVERIFY(tool.messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestRegisterReplyChecks)
#include "tst_register_reply_checks.moc"
