// CRC-16, frame completion and the two hex text forms.
#include "modbus/crc16.h"
#include "modbus/hex_text.h"
#include "modbus/request_frame.h"

#include <QTest>

namespace {

// Converts char to unsigned bytes by value, so FF, which is -1 where char is signed, becomes 255.
std::vector<std::uint8_t> bytesOf(const QByteArray& data) {
    return {data.begin(), data.end()};
}

} // namespace

// Checks the pure functions below the window: a six-byte body gains its CRC, and bytes become the
// text shown for sent and received frames. The expected frames are written out in full, so the
// order of the CRC bytes is checked along with their value.
class TestFraming : public QObject {
    Q_OBJECT

private slots:
    // Row tag: the six body bytes; the columns: those bytes, then the whole frame.
    void completesFramesWithTheirCrc_data() {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("expected");
        // The CRC value here is CDC5 hex; its low byte C5 goes out first.
        QTest::newRow("01 03 00 00 00 0A")
            << QByteArray::fromHex("01030000000A") << QByteArray::fromHex("01030000000AC5CD");
        QTest::newRow("FA 03 00 00 00 01")
            << QByteArray::fromHex("FA0300000001") << QByteArray::fromHex("FA0300000001 9181");
        QTest::newRow("01 06 0A 00 00 7B")
            << QByteArray::fromHex("01060A00007B") << QByteArray::fromHex("01060A00007BCA31");
        QTest::newRow("01 06 0B 00 00 02")
            << QByteArray::fromHex("01060B000002") << QByteArray::fromHex("01060B0000020A2F");
        QTest::newRow("01 26 00 00 00 05")
            << QByteArray::fromHex("012600000005") << QByteArray::fromHex("012600000005C80E");
    }
    void completesFramesWithTheirCrc() {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, expected);
        // The loop below reads six bytes from the row, so a shorter one has to fail here first.
        QCOMPARE(given.size(), qsizetype(6));
        kt::FrameBody body{};
        for (std::size_t i = 0; i < body.size(); ++i) {
            body[i] = static_cast<std::uint8_t>(given[qsizetype(i)]);
        }
        kt::CrcBytes crc;
        // The CRC is handed back twice, in bytes 6 and 7 of the frame and through the pointer, and
        // both must agree.
        const kt::RequestFrame frame = kt::completeFrame(body, &crc);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(frame.data()), 8), expected);
        QCOMPARE(crc.hiByte, frame[6]); // the CRC's low-order byte, sent first
        QCOMPARE(crc.loByte, frame[7]);
    }

    void computesTheStandardCheckValue() {
        const auto text = bytesOf("123456789");
        // 4B37 is the published check value of the Modbus CRC-16 for the text "123456789".
        QCOMPARE(kt::crc16Value(text), std::uint16_t{0x4B37});
        // The second argument is the index of the last byte, not a count: 8 for these nine
        // characters.
        const kt::CrcBytes crc = kt::Crc16(text, text.size() - 1);
        QCOMPARE(crc.hiByte, std::uint8_t{0x37});
        QCOMPARE(crc.loByte, std::uint8_t{0x4B});
        // Only bytes 0 to the given index count.
        QCOMPARE(kt::Crc16(bytesOf("12345678999"), 8).hiByte, std::uint8_t{0x37});
    }

    void formatsBytesAsTwoUpperCaseDigits_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00";
        // Values below 16 need the leading zero; 16 is the first that fills two digits by itself.
        QTest::newRow("10") << 10 << "0A";
        QTest::newRow("15") << 15 << "0F";
        QTest::newRow("16") << 16 << "10";
        QTest::newRow("171") << 171 << "AB";
        QTest::newRow("255") << 255 << "FF";
    }
    void formatsBytesAsTwoUpperCaseDigits() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(kt::FormatHex(static_cast<std::uint8_t>(value))), text);
    }

    void rendersSentAndReceivedBytes() {
        const auto frame = bytesOf(QByteArray::fromHex("01030000000AC5CD"));
        const std::string sent = kt::requestText(frame);
        QCOMPARE(sent, std::string("01 03 00 00 00 0A C5 CD "));
        // Sent text puts a space after each byte, so 8 bytes take 24 characters.
        QCOMPARE(sent.size(), std::size_t{24});

        QCOMPARE(kt::receiveText(bytesOf(QByteArray::fromHex("000F10FF"))),
                 std::string(" 00 0F 10 FF"));
        // No bytes give no text, not a lone leading space.
        QCOMPARE(kt::receiveText({}), std::string());
        const std::vector<std::uint8_t> reply(25, 0x14);
        const std::string received = kt::receiveText(reply);
        // Received text puts the space before each byte: 25 bytes take 75 characters, and the
        // first digits start at index 1.
        QCOMPARE(received.size(), std::size_t{75});
        QCOMPARE(received.front(), ' ');
        // The same byte shows the same digits both ways.
        QCOMPARE(received.substr(1, 2), kt::requestText(reply).substr(0, 2));
    }
};

// These functions need neither an event loop nor an application object.
QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"
