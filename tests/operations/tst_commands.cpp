// The parameter write, the address read and change, and the device information read.
#include "core/messages.h"
#include "frame_checks.h"
#include "tool_on_pty.h"

using kt::Field;
using kt::Lamp;
using kt::ReplyDecoder;
namespace msg = kt::messages;

namespace {

// The frame matches the row tag: all eight bytes, or the six body bytes and a CRC that checks.
bool matchesTag(const QByteArray& frame) {
    return crcHolds(frame) && frame.startsWith(tagBytes());
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    // Row tag: the whole frame sent.
    void writesAParameter_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("station");
        QTest::newRow("01 06 0A 00 00 7B CA 31") << 0 << "1.23"
                                                 << "1";
        QTest::newRow("01 06 0A 00 FF 9B") << 0 << "-1"
                                           << "1";
        QTest::newRow("01 06 0A 00 FF 9B ") << 0 << "-1.00"
                                            << "1";
        QTest::newRow("01 06 0A 00 EE 8F") << 0 << "-700"
                                           << "1";
        QTest::newRow("01 06 0A 02 FF FA") << 2 << "-5"
                                           << "1";
        QTest::newRow("01 06 0A 02 00 02") << 2 << "2.5"
                                           << "1";
        QTest::newRow("01 06 0A 03 FC 17") << 3 << "-10"
                                           << "1";
        QTest::newRow("01 06 0A 04 EA 60") << 4 << "6.5"
                                           << "1";
        QTest::newRow("01 06 0A 04 D8 F0") << 4 << "-1.0"
                                           << "1";
        QTest::newRow("02 06 0A 01 03 E8") << 1 << " 10 "
                                           << "2.5";
    }
    void writesAParameter() {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, station);
        ToolOnPty tool;
        tool.type(QStringLiteral("txtValue(%1)").arg(index + 4), typed);
        tool.type("txtStationID", station);
        tool.window().setText(Field::State, QStringLiteral(" 01"));
        tool.click(QStringLiteral("cmdSet(%1)").arg(index));
        const QByteArray frame = tool.nextFrame();
        QVERIFY(matchesTag(frame));
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::ReplierAddress);
        QCOMPARE(tool.comm().rThreshold(), 6);
        QCOMPARE(tool.window().text(Field::State), QString());
        QCOMPARE(tool.window().text(Field::Command),
                 QString::fromLatin1(frame.toHex(' ').toUpper() + ' '));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        QCOMPARE(tool.text(QStringLiteral("txtValue(%1)").arg(index + 4)), typed);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void refusesAWriteThatCannotBeFramed_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << 0 << "abc"
                                 << "x" << msg::kBadParameter;
        QTest::newRow("empty") << 1 << ""
                               << "1" << msg::kBadParameter;
        QTest::newRow("exponent only") << 2 << "1e"
                                       << "1" << msg::kBadParameter;
        QTest::newRow("655.36 too large") << 0 << "655.36"
                                          << "1" << msg::kParameterOutOfRange;
        QTest::newRow("-1310.72 too small") << 3 << "-1310.72"
                                            << "1" << msg::kParameterOutOfRange;
        QTest::newRow("scaling -0.00001") << 4 << "-0.00001"
                                          << "1" << msg::kParameterOutOfRange;
        QTest::newRow("beyond a float") << 2 << "1e39"
                                        << "1" << msg::kParameterOutOfRange;
        QTest::newRow("1e309") << 0 << "1e309"
                               << "1" << msg::kParameterOutOfRange;
        QTest::newRow("station letters") << 0 << "1"
                                         << "abc" << msg::kBadStation;
        QTest::newRow("station 256") << 0 << "1"
                                     << "255.5" << msg::kStationOutOfRange;
        QTest::newRow("station -1") << 0 << "1"
                                    << "-1" << msg::kStationOutOfRange;
    }
    void refusesAWriteThatCannotBeFramed() {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, station);
        QFETCH(QString, message);
        ToolOnPty tool;
        tool.type(QStringLiteral("txtValue(%1)").arg(index + 4), typed);
        tool.type("txtStationID", station);
        tool.window().setText(Field::State, QStringLiteral(" 01"));
        tool.click(QStringLiteral("cmdSet(%1)").arg(index));
        QCOMPARE(tool.messages.texts(), QStringList{message});
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
        QCOMPARE(tool.comm().rThreshold(), 1);
        QCOMPARE(tool.window().text(Field::State), QStringLiteral(" 01"));
        QCOMPARE(tool.window().text(Field::Command), QString());
        QVERIFY(tool.nothingSent());
    }

    void onlyTheRowsOwnBoxAndTheStationAreRead() {
        ToolOnPty tool;
        for (int k = 0; k < 10; ++k) {
            tool.type(QStringLiteral("txtValue(%1)").arg(k), QStringLiteral("junk"));
        }
        tool.type("txtValue(6)", QStringLiteral("7"));
        tool.click("cmdSet(2)");
        QCOMPARE(tool.nextFrame().left(6), QByteArray::fromHex("01060A020007"));
    }

    void theWriteEchoFillsTheStationBoxes() {
        ToolOnPty tool;
        tool.click("cmdSet(0)");
        QCOMPARE(tool.nextFrame().size(), 8);
        tool.instrument->write(QByteArray::fromHex("0906"));
        QTest::qWait(20);
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("1")); // below the threshold of 6
        tool.instrument->write(QByteArray::fromHex("0A00000000"));
        QTRY_COMPARE(tool.text("txtStationID"), QStringLiteral("9"));
        QCOMPARE(tool.text("txtSetID(0)"), QStringLiteral("9"));
    }

    void closedPortWritesShowTheFrameOnly() {
        ToolOnPty tool(false);
        tool.click("cmdSet(0)");
        QCOMPARE(tool.window().text(Field::Command), QStringLiteral("01 06 0A 00 00 00 8A 12 "));
        QCOMPARE(tool.window().frontLamp(), Lamp::NotConnected);
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::ReplierAddress);
        QVERIFY(tool.messages.shown.isEmpty());

        tool.click("Command2");
        QCOMPARE(tool.window().text(Field::Command), QStringLiteral("01 26 00 00 00 05 C8 0E "));
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::DeviceInfo);
        QCOMPARE(tool.comm().rThreshold(), 16);

        tool.click("cmdChangeID");
        QCOMPARE(tool.window().text(Field::Command), QStringLiteral("01 06 0B 00 00 01 4A 2E "));
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::NewAddress);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void readsTheAddress() {
        ToolOnPty tool;
        tool.click("cmdReadAdd");
        QCOMPARE(tool.nextFrame(), QByteArray::fromHex("FA0300000001 9181"));
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::ReplierAddress);
        QCOMPARE(tool.comm().rThreshold(), 6);
        tool.instrument->write(QByteArray::fromHex("05030200010000"));
        QTRY_COMPARE(tool.text("txtSetID(0)"), QStringLiteral("5"));
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("5"));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
    }

    // Row tag: the frame sent, or "refused" with the message shown.
    void changesTheAddress_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("01 06 0B 00 00 02 0A 2F") << "1"
                                                 << "2" << QString();
        QTest::newRow("01 06 0B 00 00 FA") << "1.9"
                                           << "250.9" << QString();
        QTest::newRow("FF 06 0B 00 00 01") << "255"
                                           << "1" << QString();
        QTest::newRow("02 06 0B 00 00 02") << "2.7"
                                           << "2" << QString();
        QTest::newRow("refused: both letters") << "a"
                                               << "b" << msg::kBadPresentAddress;
        QTest::newRow("refused: target letters") << "1"
                                                 << "b" << msg::kBadTargetAddress;
        QTest::newRow("refused: target 0.5") << "5"
                                             << "0.5" << msg::kAddressZero;
        QTest::newRow("refused: present 0") << "0"
                                            << "5" << msg::kAddressZero;
        QTest::newRow("refused: target 251") << "1"
                                             << "251" << msg::kAddressAbove250;
        QTest::newRow("refused: present 256") << "256"
                                              << "1" << msg::kAddressZero;
        QTest::newRow("refused: present -1") << "-0.5"
                                             << "1" << msg::kAddressZero;
        QTest::newRow("refused: target -3") << "1"
                                            << "-3" << msg::kAddressZero;
        QTest::newRow("refused: present 1e309") << "1e309"
                                                << "1" << msg::kAddressZero;
    }
    void changesTheAddress() {
        QFETCH(QString, present);
        QFETCH(QString, target);
        QFETCH(QString, message);
        ToolOnPty tool;
        tool.window().setText(Field::State, QStringLiteral(" 01"));
        tool.type("txtSetID(0)", present);
        tool.type("txtSetID(1)", target);
        tool.click("cmdChangeID");
        if (!message.isEmpty()) {
            QCOMPARE(tool.messages.texts(), QStringList{message});
            QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
            QCOMPARE(tool.window().text(Field::State), QStringLiteral(" 01"));
            QCOMPARE(tool.window().text(Field::Command), QString());
            QVERIFY(tool.nothingSent());
            return;
        }
        QVERIFY(matchesTag(tool.nextFrame()));
        QVERIFY(tool.messages.shown.isEmpty());
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::NewAddress);
        QCOMPARE(tool.frm().ReplyLength, 6);
        QCOMPARE(tool.comm().rThreshold(), 6);
    }

    void theChangeReplyFillsBothBoxesFromItsFourthByte() {
        ToolOnPty tool;
        tool.type("txtSetID(1)", QStringLiteral("2"));
        tool.click("cmdChangeID");
        QCOMPARE(tool.nextFrame().size(), 8);
        tool.instrument->write(QByteArray::fromHex("63060B020000"));
        QTRY_COMPARE(tool.text("txtSetID(0)"), QStringLiteral("2"));
        QCOMPARE(tool.text("txtStationID"), QStringLiteral("2"));
    }

    void readsTheDeviceInformation() {
        ToolOnPty tool;
        tool.click("Command2");
        QCOMPARE(tool.nextFrame(), QByteArray::fromHex("012600000005C80E"));
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::DeviceInfo);
        const QByteArray reply =
            QByteArray::fromHex("01260B") + "KT4400R-V21" + QByteArray::fromHex("1234");
        tool.instrument->write(reply.left(15));
        QTest::qWait(20);
        QCOMPARE(tool.text("TXTtype"), QStringLiteral("1000")); // 15 bytes: no event yet
        tool.instrument->write(reply.mid(15) + "XYZ");
        QTRY_COMPARE(tool.text("TXTtype"), QStringLiteral("KT4400R-V21"));
    }

    void refusesADeviceInformationReadWithoutAStation_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc" << msg::kBadStation;
        QTest::newRow("empty") << "" << msg::kBadStation;
        QTest::newRow("256") << "256" << msg::kStationOutOfRange;
    }
    void refusesADeviceInformationReadWithoutAStation() {
        QFETCH(QString, station);
        QFETCH(QString, message);
        ToolOnPty tool;
        tool.type("txtStationID", station);
        tool.click("Command2");
        QCOMPARE(tool.messages.texts(), QStringList{message});
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
        QVERIFY(tool.nothingSent());
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
