// The register table, the reply decoders and the parameter encoding: pure logic.
#include "operations/parameter_encoding.h"
#include "operations/register_table.h"
#include "operations/reply_decoders.h"

#include <QTest>

#include <limits>

namespace {

// fromHex skips characters that are not hex digits, so the tables may group bytes with blanks, but
// a letter from A to F counts as a digit wherever it stands.
std::vector<std::uint8_t> bytesOf(const QByteArray& hex) {
    const QByteArray data = QByteArray::fromHex(hex);
    // An iterator does not convert to a byte, so the braces pick the range constructor. A char
    // held as -1 arrives as 255.
    return {data.begin(), data.end()};
}

} // namespace

class TestDecoding : public QObject {
    Q_OBJECT

private slots:
    // Negative readings are raw minus 65535, not minus 65536: 65534 means -1 unit and 65535 reads
    // as 0. What differs by row is the raw value at which the correction starts and the number of
    // decimals.
    void writesEachRowByItsRule_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("temperature 2534") << 0 << 2534 << "25.34";
        // The last positive value of rows 0 and 1 is 20000. One more gives 20001 - 65535 = -45534,
        // written as -455.34.
        QTest::newRow("temperature 20000 stays positive") << 0 << 20000 << "200.00";
        QTest::newRow("temperature 20001") << 0 << 20001 << "-455.34";
        QTest::newRow("temperature 65534") << 0 << 65534 << "-0.01";
        QTest::newRow("temperature 65535 reads as 0") << 0 << 65535 << "0.00";
        QTest::newRow("humidity 20001") << 1 << 20001 << "-455.34";
        // Row 2 has no negative range: 65534 is shown as it is, and just 65535 turns into 0. Its
        // offset in row 6 reads the same 65534 as -1.
        QTest::newRow("illuminance 65534") << 2 << 65534 << "65534";
        QTest::newRow("illuminance 65535") << 2 << 65535 << "0";
        // Moisture changes sign later than temperature, above 32768: 32769 - 65535 = -32766, which
        // is -327.66.
        QTest::newRow("moisture 32768 stays positive") << 3 << 32768 << "327.68";
        QTest::newRow("moisture 32769") << 3 << 32769 << "-327.66";
        QTest::newRow("temperature offset 65435") << 4 << 65435 << "-1.00";
        QTest::newRow("humidity offset 123") << 5 << 123 << "1.23";
        QTest::newRow("illuminance offset 65534") << 6 << 65534 << "-1";
        QTest::newRow("illuminance offset 65530") << 6 << 65530 << "-5";
        QTest::newRow("moisture offset 64535") << 7 << 64535 << "-10.00";
        QTest::newRow("scaling 10000") << 8 << 10000 << "1.0000";
        // Scaling has four decimals and stays unsigned, so 55536 is 5.5536 and not a negative
        // number; 65535 again reads as 0.
        QTest::newRow("scaling 55536 unsigned") << 8 << 55536 << "5.5536";
        QTest::newRow("scaling 65535") << 8 << 65535 << "0.0000";
        QTest::newRow("baud 9600") << 9 << 9600 << "9600";
    }
    void writesEachRowByItsRule() {
        QFETCH(int, row);
        QFETCH(int, raw);
        QFETCH(QString, text);
        QCOMPARE(kt::registerText(row, static_cast<std::uint16_t>(raw)), text);
    }

    // Row tag: the reply in hex; then the rows decoded and their texts.
    // Row tag: the reply in hex, "CRC" for its last two bytes; the bytes are in `hex`.
    void decodesTheRegistersReceived_data() {
        // Two limits decide how many rows come out: the byte count in the third byte and the bytes
        // that really arrived. Half a register gives no row, and rows past the ten of the table
        // are dropped.
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("01 03 14 09E6 1388 00C8 0BB8 0000 0000 0000 0000 2710 2580 CRC")
            << QByteArray("01 03 14 09E6 1388 00C8 0BB8 0000 0000 0000 0000 2710 2580 AAAA")
            << QStringList{"25.34", "50.00", "200",  "30.00",  "0.00",
                           "0.00",  "0",     "0.00", "1.0000", "9600"};
        QTest::newRow("01 03 04 0001 FFFF CRC")
            << QByteArray("01 03 04 0001 FFFF AAAA") << QStringList{"0.01", "0.00"};
        // Hex 18 is 24 bytes or twelve registers, yet ten texts are expected; 000B and 000C have
        // no row.
        QTest::newRow("01 03 18 0001 0002 0003 0004 0005 0006 0007 0008 0009 000A 000B 000C CRC")
            << QByteArray("01 03 18 0001 0002 0003 0004 0005 0006 0007 0008 0009 000A 000B 000C "
                          "AAAA")
            << QStringList{"0.01", "0.02", "3",    "0.04",   "0.05",
                           "0.06", "7",    "0.08", "0.0009", "10"};
        // The count promises 20 bytes but five came. Two whole registers are decoded, and the last
        // two bytes received are not set aside as a CRC.
        QTest::newRow("01 03 14 0001 0002 00, cut short")
            << QByteArray("01 03 14 0001 0002 00") << QStringList{"0.01", "0.02"};
        QTest::newRow("01 03 00 CRC") << QByteArray("01 03 00 AAAA") << QStringList{};
        // Three data bytes hold one register, hex 0102 = 258, shown as 2.58; the third is left
        // over.
        QTest::newRow("01 03 03 0102 03, odd count")
            << QByteArray("01 03 03 0102 03") << QStringList{"2.58"};
        QTest::newRow("01 03") << QByteArray("01 03") << QStringList{};
        QTest::newRow("no bytes") << QByteArray() << QStringList{};
    }
    void decodesTheRegistersReceived() {
        QFETCH(QByteArray, hex);
        QFETCH(QStringList, texts);
        const auto reply = bytesOf(hex);
        const std::vector<kt::DecodedRegister> decoded = kt::decodeRegisterReply(reply);
        QStringList got;
        // Rows must come in order without gaps from 0, so a text's place in the list is also its
        // row.
        for (std::size_t k = 0; k < decoded.size(); ++k) {
            QCOMPARE(decoded[k].row, int(k));
            got << decoded[k].text;
        }
        QCOMPARE(got, texts);
    }

    void decodesAddressReplies() {
        // The second argument is a zero-based byte position. Position 3 holds 00 and gives "0",
        // which must stay distinct from a reply too short to have that byte, where nothing is
        // returned.
        const auto reply = bytesOf("0506020005");
        QCOMPARE(kt::addressText(reply, 0), std::optional<QString>("5"));
        QCOMPARE(kt::addressText(reply, 3), std::optional<QString>("0"));
        QCOMPARE(kt::addressText(bytesOf("FF"), 0), std::optional<QString>("255"));
        QCOMPARE(kt::addressText(bytesOf("010203"), 3), std::nullopt);
        QCOMPARE(kt::addressText({}, 0), std::nullopt);
    }

    void decodesDeviceInformation_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text"); // "-": TXTtype keeps its text
        // The text is the eleven bytes after this three-byte head, so 14 bytes are the least that
        // decode. Further bytes are ignored, whether two or more.
        const QByteArray head = QByteArray::fromHex("01260B");
        QTest::newRow("16 bytes") << head + "KT4400R-V21" + QByteArray::fromHex("AAAA")
                                  << "KT4400R-V21";
        QTest::newRow("14 bytes") << head + "KT4400R-V21"
                                  << "KT4400R-V21";
        QTest::newRow("longer reply") << head + "ABCDEFGHIJKLMNOP"
                                      << "ABCDEFGHIJK";
        QTest::newRow("13 bytes") << head + "KT4400R-V2"
                                  << "-";
        // Each unprintable byte becomes one question mark, including 80 to FE, so the text keeps
        // its eleven characters; the blank (20) is kept.
        QTest::newRow("unprintable bytes one each")
            << head + QByteArray::fromHex("00417F80C8D0FE20411F42") << "?A????? A?B";
    }
    void decodesDeviceInformation() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        const std::vector<std::uint8_t> bytes(reply.begin(), reply.end());
        const auto decoded = kt::deviceInfoText(bytes);
        QCOMPARE(decoded.value_or(QStringLiteral("-")), text);
        // A decoded text must have eleven characters, so a real "-" could not pass for a refusal.
        if (decoded) {
            QCOMPARE(decoded->size(), 11);
        }
    }

    // Indexes 0 to 3 add 65535 to a negative number, the reverse of the reading rule: -1.00
    // becomes -100 + 65535 = 65435. Scaling, index 4, adds 65536 instead: -10000 + 65536 = 55536.
    void encodesParameters_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("encoded"); // -1: cannot be written
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("temperature 1.23") << 0 << 1.23 << 123;
        QTest::newRow("temperature -1 gives FF 9B") << 0 << -1.0 << 65435;
        // -70000 + 65535 = -4465 is still negative, so 65536 is added as well, giving 61071. For
        // -1310.72 both steps end at -1, which is refused.
        QTest::newRow("temperature -700 corrected twice") << 0 << -700.0 << 61071;
        QTest::newRow("humidity 10") << 1 << 10.0 << 1000;
        QTest::newRow("illuminance -5") << 2 << -5.0 << 65530;
        // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
        QTest::newRow("illuminance 2.5 to even") << 2 << 2.5 << 2;
        QTest::newRow("illuminance 3.5 to even") << 2 << 3.5 << 4;
        QTest::newRow("illuminance 2.4") << 2 << 2.4 << 2;
        QTest::newRow("moisture -10") << 3 << -10.0 << 64535;
        // 65000 would fit a register but is cut to 60000. Infinity is not cut; it is refused.
        QTest::newRow("scaling 6.5 capped") << 4 << 6.5 << 60000;
        QTest::newRow("scaling -1.0") << 4 << -1.0 << 55536;
        QTest::newRow("scaling 1") << 4 << 1.0 << 10000;
        QTest::newRow("temperature 655.35") << 0 << 655.35 << 65535;
        QTest::newRow("temperature 655.36 too large") << 0 << 655.36 << -1;
        QTest::newRow("temperature -1310.72 too small") << 0 << -1310.72 << -1;
        QTest::newRow("illuminance 65536 too large") << 2 << 65536.0 << -1;
        // -0.1 + 65536 = 65535.9 passes as a number below 65536 but rounds up to it, so the range
        // has to hold after rounding.
        QTest::newRow("scaling -0.00001 rounds to 65536") << 4 << -0.00001 << -1;
        QTest::newRow("beyond a 32-bit float") << 2 << 1e39 << -1;
        QTest::newRow("infinite") << 0 << inf << -1;
        QTest::newRow("scaling infinite") << 4 << inf << -1;
    }
    void encodesParameters() {
        QFETCH(int, index);
        QFETCH(double, typed);
        QFETCH(int, encoded);
        const auto value = kt::encodeParameter(index, typed);
        // -1 lies outside the register range 0 to 65535, so it cannot be mistaken for an encoded
        // value.
        QCOMPARE(value ? int(*value) : -1, encoded);
    }
};

QTEST_APPLESS_MAIN(TestDecoding)
#include "tst_decoding.moc"
