// The parameter write, the address read and change, and the device information read.
#include "core/messages.h"
#include "frame_checks.h"
#include "tool_on_pty.h"

using kt::Field;
using kt::Lamp;
using kt::ReplyDecoder;
namespace msg = kt::messages;

// Drives the tool's window over a pseudo-terminal as a user would: type into boxes, click a
// button, then read the frame at the instrument's end. A command that passes its checks shows its
// frame, sets the reply decoder and the receive threshold, and sends if the port is open. The
// decoder later fills the boxes from the reply. A refused command shows one message and leaves the
// decoder, the state text and the command text as they were, which the refusal tests check against
// values set beforehand.
class TestCommands : public QObject {
    Q_OBJECT

private slots:
    // Row tag: bytes 0 to 5 of the frame sent, also in the column `body`.
    void writesAParameter_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QByteArray>("body");
        // The first parameter is sent in hundredths: 1.23 becomes 123, 7B hex.
        QTest::newRow("01 06 0A 00 00 7B") << 0 << "1.23"
                                           << "1" << QByteArray::fromHex("01060A00007B");
        // Negative values are counted down from 65535: -1 is -100 hundredths, and 65535 - 100 =
        // 65435, FF9B hex.
        QTest::newRow("01 06 0A 00 FF 9B") << 0 << "-1"
                                           << "1" << QByteArray::fromHex("01060A00FF9B");
        QTest::newRow("01 06 0A 00 FF 9B, from -1.00")
            << 0 << "-1.00"
            << "1" << QByteArray::fromHex("01060A00FF9B");
        // The result may wrap: 65535 - 70000 = -4465, whose low 16 bits are EE8F.
        QTest::newRow("01 06 0A 00 EE 8F") << 0 << "-700"
                                           << "1" << QByteArray::fromHex("01060A00EE8F");
        // This parameter is sent in whole units: 65535 - 5 = 65530, FFFA hex.
        QTest::newRow("01 06 0A 02 FF FA") << 2 << "-5"
                                           << "1" << QByteArray::fromHex("01060A02FFFA");
        QTest::newRow("01 06 0A 02 00 02") << 2 << "2.5"
                                           << "1" << QByteArray::fromHex("01060A020002");
        // Hundredths again: 65535 - 1000 = 64535, FC17 hex.
        QTest::newRow("01 06 0A 03 FC 17") << 3 << "-10"
                                           << "1" << QByteArray::fromHex("01060A03FC17");
        // The last parameter has its own conversion: 6.5 gives 60000, EA60 hex.
        QTest::newRow("01 06 0A 04 EA 60") << 4 << "6.5"
                                           << "1" << QByteArray::fromHex("01060A04EA60");
        // D8F0 hex is 55536, which is 65536 - 10000, so negatives are not counted down from 65535
        // here.
        QTest::newRow("01 06 0A 04 D8 F0") << 4 << "-1.0"
                                           << "1" << QByteArray::fromHex("01060A04D8F0");
        // Spaces around the number are ignored, and 10 becomes 1000 hundredths, 03E8 hex. Station
        // 2.5 goes to 2; together with 255.5, which is refused as 256, this fixes rounding of
        // halves to the even number.
        QTest::newRow("02 06 0A 01 03 E8") << 1 << " 10 "
                                           << "2.5" << QByteArray::fromHex("02060A0103E8");
    }
    void writesAParameter() {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, station);
        QFETCH(QByteArray, body);
        ToolOnPty tool;
        // The button's index and its box differ by four: cmdSet(0) reads txtValue(4), and
        // cmdSet(4) reads txtValue(8).
        tool.type(QStringLiteral("txtValue(%1)").arg(index + 4), typed);
        tool.type("txtStationID", station);
        // An old reply text is put in first, so that the check for an empty state shows that
        // sending clears it.
        tool.window().setText(Field::State, QStringLiteral(" 01"));
        tool.click(QStringLiteral("cmdSet(%1)").arg(index));
        const QByteArray frame = tool.nextFrame();
        QCOMPARE(frame.left(6), body);
        QVERIFY(crcHolds(frame));
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::ReplierAddress);
        // Six bytes are enough for the decoder, although the echo of a write has eight.
        QCOMPARE(tool.comm().rThreshold(), 6);
        QCOMPARE(tool.window().text(Field::State), QString());
        QCOMPARE(tool.window().text(Field::Command),
                 QString::fromLatin1(frame.toHex(' ').toUpper() + ' '));
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);
        // The box keeps the text as typed, spaces included; the converted value is not written
        // back.
        QCOMPARE(tool.text(QStringLiteral("txtValue(%1)").arg(index + 4)), typed);
        QVERIFY(tool.messages.shown.isEmpty());
    }

    void refusesAWriteThatCannotBeFramed_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        // Both entries are bad and the parameter's message is expected, which fixes the order of
        // the checks: value first, then station.
        QTest::newRow("letters") << 0 << "abc"
                                 << "x" << msg::kBadParameter;
        QTest::newRow("empty") << 1 << ""
                               << "1" << msg::kBadParameter;
        QTest::newRow("exponent only") << 2 << "1e"
                                       << "1" << msg::kBadParameter;
        // 655.36 is 65536 hundredths, one more than 16 bits can hold.
        QTest::newRow("655.36 too large") << 0 << "655.36"
                                          << "1" << msg::kParameterOutOfRange;
        // This is -131072 hundredths. Some wrapping is accepted, as -700 shows above, but not this
        // far.
        QTest::newRow("-1310.72 too small") << 3 << "-1310.72"
                                            << "1" << msg::kParameterOutOfRange;
        QTest::newRow("scaling -0.00001") << 4 << "-0.00001"
                                          << "1" << msg::kParameterOutOfRange;
        // 1e39 is above the largest single-precision number, about 3.4e38. It is still a number,
        // so the message is the one for range.
        QTest::newRow("beyond a float") << 2 << "1e39"
                                        << "1" << msg::kParameterOutOfRange;
        // 1e309 is too large even for a double, and must be told as out of range too, not as text
        // that is no number.
        QTest::newRow("1e309") << 0 << "1e309"
                               << "1" << msg::kParameterOutOfRange;
        QTest::newRow("station letters") << 0 << "1"
                                         << "abc" << msg::kBadStation;
        // 255.5 rounds up to 256, just past the highest value a station byte can hold.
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
        // The checks come before any change, so the decoder, the threshold and the old state text
        // must all be untouched.
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
        QCOMPARE(tool.comm().rThreshold(), 1);
        QCOMPARE(tool.window().text(Field::State), QStringLiteral(" 01"));
        QCOMPARE(tool.window().text(Field::Command), QString());
        QVERIFY(tool.nothingSent());
    }

    void onlyTheRowsOwnBoxAndTheStationAreRead() {
        ToolOnPty tool;
        // Junk in the other boxes would bring a refusal if the command read them.
        for (int k = 0; k < 10; ++k) {
            tool.type(QStringLiteral("txtValue(%1)").arg(k), QStringLiteral("junk"));
        }
        // Box 6 belongs to cmdSet(2), by the offset of four.
        tool.type("txtValue(6)", QStringLiteral("7"));
        tool.click("cmdSet(2)");
        QCOMPARE(tool.nextFrame().left(6), QByteArray::fromHex("01060A020007"));
    }

    // Each command with the window's defaults: the request it sends, then its reply, of which
    // nothing shows until the whole reply has come and checks; then the boxes its decoder
    // fills. Row tag: the button clicked.
    void aReplyFillsTheCommandsBoxes_data() {
        QTest::addColumn<QString>("presentAddress"); // typed in txtSetID(0) first, if any
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<ReplyDecoder>("decoder");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("shown");
        const QStringList stationBoxes{"txtStationID", "txtSetID(0)"};
        // The parameter write's echo: its first byte is the station that answered.
        QTest::newRow("cmdSet(0)")
            << "3" << QByteArray::fromHex("01060A0000008A12") << ReplyDecoder::ReplierAddress << 6
            << QByteArray::fromHex("01060A0000008A12") << QStringList{"txtSetID(0)"} << "1";
        // The request goes to FA, but the instrument answers with its own address, 05, as the
        // first byte. That byte is what both boxes show.
        QTest::newRow("cmdReadAdd")
            << "" << QByteArray::fromHex("FA03000000019181") << ReplyDecoder::ReplierAddress << 6
            << QByteArray::fromHex("05030200018844") << stationBoxes << "5";
        // The change reply's fourth byte is the new address.
        QTest::newRow("cmdChangeID")
            << "" << QByteArray::fromHex("01060B0000014A2E") << ReplyDecoder::NewAddress << 6
            << QByteArray::fromHex("01060B026728") << stationBoxes << "2";
        // The threshold of 16 is the whole reply: 3 leading bytes, the 11 characters announced by
        // 0B, and 2 CRC bytes.
        QTest::newRow("Command2") << "" << QByteArray::fromHex("012600000005C80E")
                                  << ReplyDecoder::DeviceInfo << 16
                                  << QByteArray::fromHex("01260B") + "KT4400R-V21" +
                                         QByteArray::fromHex("DF1D")
                                  << QStringList{"TXTtype"} << "KT4400R-V21";
    }
    void aReplyFillsTheCommandsBoxes() {
        QFETCH(QString, presentAddress);
        QFETCH(QByteArray, request);
        QFETCH(ReplyDecoder, decoder);
        QFETCH(int, threshold);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, boxes);
        QFETCH(QString, shown);
        ToolOnPty tool;
        if (!presentAddress.isEmpty()) {
            tool.type("txtSetID(0)", presentAddress);
        }
        // The row's tag is the button's name, so renaming a row changes what is clicked.
        tool.click(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(tool.nextFrame(), request);
        QCOMPARE(tool.window().text(Field::Command),
                 QString::fromLatin1(request.toHex(' ').toUpper() + ' '));
        QCOMPARE(tool.frm().ReplyMode, decoder);
        QCOMPARE(tool.comm().rThreshold(), threshold);
        QCOMPARE(tool.window().frontLamp(), Lamp::Connected);

        QStringList before;
        for (const QString& box : boxes) {
            before << tool.text(box);
            // A box that already held the expected text would pass the last check without being
            // filled.
            QVERIFY(before.last() != shown);
        }
        // One byte short of the threshold: the receive handler must not decode yet.
        tool.instrument->write(reply.left(threshold - 1));
        QTest::qWait(20);
        for (qsizetype k = 0; k < boxes.size(); ++k) {
            QCOMPARE(tool.text(boxes[k]), before[k]);
        }
        // The rest brings the count to the threshold or past it; the 8-byte echo arrives as 5
        // bytes and then 3.
        tool.instrument->write(reply.mid(threshold - 1));
        for (const QString& box : boxes) {
            QTRY_COMPARE(tool.text(box), shown);
        }
        QVERIFY(tool.messages.shown.isEmpty());
    }

    // With the port closed a command still builds and shows its frame and sets the decoder and
    // threshold, without a message. Three commands run in turn, so each must replace what the one
    // before it set.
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

    // Row tag: bytes 0 to 5 of the frame sent, also in the column `body`; or "refused" with the
    // message shown.
    void changesTheAddress_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("01 06 0B 00 00 02")
            << "1"
            << "2" << QByteArray::fromHex("01060B000002") << QString();
        // Addresses are cut down to the whole number, not rounded: 1.9 gives 1, and 250.9 gives
        // 250 and passes the limit.
        QTest::newRow("01 06 0B 00 00 FA")
            << "1.9"
            << "250.9" << QByteArray::fromHex("01060B0000FA") << QString();
        // The limit of 250 holds for the new address only; 255 is accepted as the present one.
        QTest::newRow("FF 06 0B 00 00 01")
            << "255"
            << "1" << QByteArray::fromHex("FF060B000001") << QString();
        // 2.7 is cut to 2, the same as the target. A change to the address already held is sent
        // like any other.
        QTest::newRow("02 06 0B 00 00 02")
            << "2.7"
            << "2" << QByteArray::fromHex("02060B000002") << QString();
        // With both entries bad, the present address is reported first.
        QTest::newRow("refused: both letters") << "a"
                                               << "b" << QByteArray() << msg::kBadPresentAddress;
        QTest::newRow("refused: target letters") << "1"
                                                 << "b" << QByteArray() << msg::kBadTargetAddress;
        QTest::newRow("refused: target 0.5") << "5"
                                             << "0.5" << QByteArray() << msg::kAddressZero;
        QTest::newRow("refused: present 0") << "0"
                                            << "5" << QByteArray() << msg::kAddressZero;
        QTest::newRow("refused: target 251") << "1"
                                             << "251" << QByteArray() << msg::kAddressAbove250;
        // A present address past one byte gets the same message as zero, not the one for addresses
        // above 250.
        QTest::newRow("refused: present 256") << "256"
                                              << "1" << QByteArray() << msg::kAddressZero;
        // Cutting goes downwards, so -0.5 becomes -1, not 0.
        QTest::newRow("refused: present -1") << "-0.5"
                                             << "1" << QByteArray() << msg::kAddressZero;
        QTest::newRow("refused: target -3") << "1"
                                            << "-3" << QByteArray() << msg::kAddressZero;
        // Too large for a double, yet answered as an address outside the range, not as text that
        // is no number.
        QTest::newRow("refused: present 1e309") << "1e309"
                                                << "1" << QByteArray() << msg::kAddressZero;
    }
    void changesTheAddress() {
        QFETCH(QString, present);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ToolOnPty tool;
        tool.window().setText(Field::State, QStringLiteral(" 01"));
        tool.type("txtSetID(0)", present);
        tool.type("txtSetID(1)", target);
        tool.click("cmdChangeID");
        // An empty message marks a row whose frame must be sent; the other rows stop after the
        // checks for a refusal.
        if (!message.isEmpty()) {
            QCOMPARE(tool.messages.texts(), QStringList{message});
            QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::None);
            QCOMPARE(tool.window().text(Field::State), QStringLiteral(" 01"));
            QCOMPARE(tool.window().text(Field::Command), QString());
            QVERIFY(tool.nothingSent());
            return;
        }
        const QByteArray frame = tool.nextFrame();
        QCOMPARE(frame.left(6), body);
        QVERIFY(crcHolds(frame));
        QVERIFY(tool.messages.shown.isEmpty());
        QCOMPARE(tool.frm().ReplyMode, ReplyDecoder::NewAddress);
        // The reply to a change is six bytes, CRC included, so length and threshold are equal
        // here.
        QCOMPARE(tool.frm().ReplyLength, 6);
        QCOMPARE(tool.comm().rThreshold(), 6);
    }

    void refusesADeviceInformationReadWithoutAStation_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc" << msg::kBadStation;
        // An empty station box is refused as no number; it is not read as 0 or replaced by a
        // default.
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

// These tests drive the tool's window, so they need the full application object, not just an event
// loop.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
