// The checks that classify received bytes against the request they answer, and the write
// confirmations that later reads bring.
#include "exchange/exchange_tracker.h"
#include "exchange/reply_check.h"
#include "exchange/write_checks.h"
#include "modbus/crc16.h"
#include "modbus/request_frame.h"

#include <QTest>

using kt::exchange::Ended;
using kt::exchange::Outcome;
using kt::exchange::Purpose;

// Tests reply classification and write confirmation on plain bytes, with no serial line, window or
// event loop. Requests are built as real frames, because the expected reply is worked out from the
// request. checkReply then compares received bytes with that expectation, and the ended helper
// wraps its verdict as a finished exchange to feed to WriteChecks. WriteChecks carries state from
// one call to the next: a write or address change must be noted first, and later reads then settle
// it or leave it pending.
Q_DECLARE_METATYPE(kt::exchange::Purpose)
Q_DECLARE_METATYPE(kt::exchange::Outcome)

namespace {

// The CRC goes on low byte first, the reverse of the register values in the body, as Modbus RTU
// requires.
QByteArray withCrc(const QByteArray& body) {
    const std::vector<std::uint8_t> bytes(body.begin(), body.end());
    const std::uint16_t crc = kt::crc16Value(bytes);
    return body + char(crc & 0xFF) + char(crc >> 8);
}

// The last two arguments fill the frame's two 16-bit fields: start register and count for a read,
// register and value for a write. The id and parameter keep their defaults unless a test sets
// them. All requests share one device, so they differ by station and not by port.
kt::exchange::Request request(Purpose purpose, std::uint8_t station, std::uint8_t function,
                              std::uint16_t first, std::uint16_t second) {
    kt::exchange::Request made;
    made.purpose = purpose;
    made.frame = kt::completeFrame(kt::frameBody(station, function, first, second));
    made.device = QStringLiteral("/dev/ttyUSB0");
    return made;
}

// A view without a copy: the byte array must outlive the span and stay unchanged while it is in
// use.
std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

// Builds a finished exchange whose outcome comes from the real check and not from the test. Empty
// bytes give NoReply.
Ended ended(const kt::exchange::Request& sent, const QByteArray& received,
            kt::exchange::Payload payload = {}) {
    Ended made;
    made.request = sent;
    made.received = received;
    const auto check =
        kt::exchange::checkReply(kt::exchange::expectedReply(sent), bytesOf(received));
    made.outcome = check.outcome;
    // Readings from a reply that failed its check are dropped, so a test can pass the same
    // readings with a good and a bad frame and only the frame decides.
    if (made.outcome == Outcome::Ok) {
        made.payload = std::move(payload);
    }
    return made;
}

// Numbers the rows from 0 in the order given. The scaled value and text stay blank; the tests that
// use these readings supply only raw values.
std::vector<kt::exchange::RegisterReading> readings(std::initializer_list<std::uint16_t> raws) {
    std::vector<kt::exchange::RegisterReading> made;
    int row = 0;
    for (std::uint16_t raw : raws) {
        made.push_back({row++, raw, 0.0, QString()});
    }
    return made;
}

} // namespace

// The classification tests have no state between rows. Each confirmation test makes its own
// WriteChecks, because what is pending there depends on everything noted before.
class TestReplyCheck : public QObject {
    Q_OBJECT

private slots:
    void classifies_data() {
        QTest::addColumn<Purpose>("purpose");
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("second");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("exceptionCode");

        // Station 1, function 3, two data bytes holding 0x00FA (250), then the CRC: seven bytes in
        // all. Many rows below vary either this reply or the request it is held against.
        const QByteArray oneRegister = withCrc(QByteArray::fromHex("01030200FA"));
        QTest::newRow("nothing") << Purpose::Read << 1 << 3 << 1 << QByteArray() << Outcome::NoReply
                                 << -1;
        QTest::newRow("register reply")
            << Purpose::Read << 1 << 3 << 1 << oneRegister << Outcome::Ok << -1;
        QTest::newRow("polled register reply")
            << Purpose::Poll << 1 << 3 << 1 << oneRegister << Outcome::Ok << -1;
        QByteArray flipped = oneRegister;
        // Byte 4 is the low half of the register, so FA becomes FB. Station, function and length
        // still fit, and only the CRC can reveal the change.
        flipped[4] = char(flipped[4] ^ 0x01);
        QTest::newRow("one bit flipped")
            << Purpose::Read << 1 << 3 << 1 << flipped << Outcome::CrcError << -1;
        QTest::newRow("trailing garbage")
            << Purpose::Read << 1 << 3 << 1 << oneRegister + "\x55" << Outcome::CrcError << -1;
        // Here the request changes and not the reply: station 2 was asked, and a well-formed reply
        // came from station 1.
        QTest::newRow("other station")
            << Purpose::Read << 2 << 3 << 1 << oneRegister << Outcome::WrongStation << -1;
        QTest::newRow("other function")
            << Purpose::Read << 1 << 4 << 1 << oneRegister << Outcome::WrongFunction << -1;
        QTest::newRow("first bytes only")
            << Purpose::Read << 1 << 3 << 1 << oneRegister.left(4) << Outcome::Short << -1;
        // The byte count says one register where ten were asked: the frame checks as it is.
        QTest::newRow("fewer registers than asked")
            << Purpose::Read << 1 << 3 << 10 << oneRegister << Outcome::Ok << -1;
        // Five bytes are far fewer than the 25 that ten registers would take, yet this isn't
        // Short: a complete exception with a good CRC is recognised by itself, and its code 2 is
        // passed on.
        QTest::newRow("illegal data address")
            << Purpose::Read << 1 << 3 << 10 << withCrc(QByteArray::fromHex("018302"))
            << Outcome::Exception << 2;
        QTest::newRow("exception followed by noise")
            << Purpose::Read << 1 << 3 << 10 << withCrc(QByteArray::fromHex("018302")) + "\x00"
            << Outcome::Exception << 2;
        // The station is judged before the exception counts, so no exception code is reported for
        // a reply from station 9.
        QTest::newRow("exception from another station")
            << Purpose::Read << 1 << 3 << 10 << withCrc(QByteArray::fromHex("098302"))
            << Outcome::WrongStation << -1;
        // Without a matching CRC, the five bytes don't count as an exception. They are treated as
        // the start of a longer reply.
        QTest::newRow("exception with a broken CRC")
            << Purpose::Read << 1 << 3 << 10 << QByteArray::fromHex("0183020000") << Outcome::Short
            << -1;
        // Any instrument answers the address read from its own address.
        QTest::newRow("address read")
            << Purpose::AddressRead << 250 << 3 << 1 << withCrc(QByteArray::fromHex("07030200FA"))
            << Outcome::Ok << -1;
        // Leaving the station open doesn't relax the length: one register still needs all seven
        // bytes.
        QTest::newRow("address read, six of seven bytes")
            << Purpose::AddressRead << 250 << 3 << 1
            << withCrc(QByteArray::fromHex("07030200FA")).left(6) << Outcome::Short << -1;
        // The echo repeats register 0x0A00 and the value 0x00C8, which is 200, the same as the
        // request built for these rows.
        const QByteArray echo = withCrc(QByteArray::fromHex("01060A0000C8"));
        QTest::newRow("write echo") << Purpose::Write << 1 << 6 << 200 << echo << Outcome::Ok << -1;
        // Six of the eight echo bytes. The check alone calls this Short; the exchange becomes Ok
        // only once the last two have been added.
        QTest::newRow("write echo at the threshold")
            << Purpose::Write << 1 << 6 << 200 << echo.left(6) << Outcome::Short << -1;
        // The reply accepted here is six bytes long: station, function, 0B, the new address 7 and
        // the CRC.
        QTest::newRow("address change")
            << Purpose::AddressChange << 1 << 6 << 7 << withCrc(QByteArray::fromHex("01060B07"))
            << Outcome::Ok << -1;
        // The byte count 0x0B is 11, the length of the text after it, so the whole reply is 3 + 11
        // + 2 = 16 bytes.
        QTest::newRow("device information")
            << Purpose::DeviceInfo << 1 << 0x26 << 5
            << withCrc(QByteArray::fromHex("01260B") + "KT4400R-V21") << Outcome::Ok << -1;
        // As long as the valid reply above, so length can't reject it. Station and function are
        // wrong too, but the outcome is CrcError: a frame with a bad CRC isn't judged by its
        // header.
        QTest::newRow("sixteen bytes of noise")
            << Purpose::DeviceInfo << 1 << 0x26 << 5 << QByteArray(16, '\x5A') << Outcome::CrcError
            << -1;
    }

    void classifies() {
        QFETCH(Purpose, purpose);
        QFETCH(int, station);
        QFETCH(int, function);
        QFETCH(int, second);
        QFETCH(QByteArray, received);
        QFETCH(Outcome, outcome);
        QFETCH(int, exceptionCode);
        // Only a parameter write needs a real register in the first field, since its echo must
        // repeat it; the other purposes use 0.
        const auto sent = request(
            purpose, static_cast<std::uint8_t>(station), static_cast<std::uint8_t>(function),
            purpose == Purpose::Write ? 0x0A00 : 0, static_cast<std::uint16_t>(second));
        const auto check =
            kt::exchange::checkReply(kt::exchange::expectedReply(sent), bytesOf(received));
        QCOMPARE(check.outcome, outcome);
        // An absent code becomes -1, so one comparison covers both whether there is a code and
        // what it is.
        QCOMPARE(check.exceptionCode.has_value() ? int(*check.exceptionCode) : -1, exceptionCode);
    }

    // The reply window covers the request and the reply on the wire, plus the turnaround.
    void replyWindowGrowsWithTheWireTime() {
        // 33 characters of 10 bits at 9600 baud: 34.375 ms, rounded up.
        QCOMPARE(kt::exchange::Tracker::replyWindow(9600, 25).count(), 35 + 100);
        // The 25 reply bytes plus the 8 of the request make 33 characters, or 330 bits. At 2400
        // baud that takes 137.5 ms, rounded up to 138, and 100 ms of turnaround is added.
        QCOMPARE(kt::exchange::Tracker::replyWindow(2400, 25).count(), 138 + 100);
        // 8 + 7 = 15 characters are 150 bits, which take 3.9 ms at 38400 baud; the part
        // millisecond is rounded up to 4.
        QCOMPARE(kt::exchange::Tracker::replyWindow(38400, 7).count(), 4 + 100);
    }

    void writeConfirmations_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<QList<int>>("readRaws");
        QTest::addColumn<int>("checks");
        QTest::addColumn<bool>("confirmed");

        // Rows 0 to 8 read from register 0: parameter 0 is row 4.
        const QList<int> nineRows{1, 2, 3, 4, 200, 0, 0, 0, 10000};
        // Row 4 holds 200, the value that was sent.
        QTest::newRow("read back the same") << 0 << 200 << 0 << nineRows << 1 << true;
        // Parameter 1 is row 5, which holds 0 and not 150. The write is checked and found to
        // differ, which is not the same as staying unchecked.
        QTest::newRow("read back another") << 1 << 150 << 0 << nineRows << 1 << false;
        // Rows 0 to 3 only: the parameter stays unchecked.
        QTest::newRow("read does not cover the row")
            << 0 << 200 << 0 << QList<int>{1, 2, 3, 4} << 0 << false;
        // A read from register 4: its first register is parameter 0's.
        QTest::newRow("read from the parameter's register")
            << 0 << 200 << 4 << QList<int>{200} << 1 << true;
        // 0xFFFF reads as zero, as the box would show it, not the -0.01 that was written.
        QTest::newRow("65535 reads as zero")
            << 0 << 65534 << 0 << QList<int>{1, 2, 3, 4, 65535} << 1 << false;
    }

    void writeConfirmations() {
        QFETCH(int, parameter);
        QFETCH(int, sent);
        QFETCH(int, readStart);
        QFETCH(QList<int>, readRaws);
        QFETCH(int, checks);
        QFETCH(bool, confirmed);

        kt::exchange::WriteChecks writeChecks;
        // Writes address the parameters from register 0x0A00, while reads find them from row 4 on.
        // The parameter number set below links the two.
        auto write = request(Purpose::Write, 1, 6, static_cast<std::uint16_t>(0x0A00 + parameter),
                             static_cast<std::uint16_t>(sent));
        write.id = 1;
        write.parameter = parameter;
        // The write ends with no reply and is still kept for checking, since a lost echo doesn't
        // show whether the instrument took the value.
        QVERIFY(writeChecks.noteEnded(ended(write, QByteArray())).empty());

        auto read = request(Purpose::Poll, 1, 3, static_cast<std::uint16_t>(readStart),
                            static_cast<std::uint16_t>(readRaws.size()));
        read.id = 2;
        // The byte count is two per register: nine rows give 18.
        QByteArray reply = QByteArray::fromHex("0103") + char(2 * readRaws.size());
        std::vector<kt::exchange::RegisterReading> values;
        for (int k = 0; k < readRaws.size(); ++k) {
            reply += char(readRaws[k] >> 8);
            reply += char(readRaws[k] & 0xFF);
            // The row counts from the start of the reply. In the case that reads from register 4,
            // the value 200 arrives as row 0, and only the request frame says which register it
            // came from.
            values.push_back({k, static_cast<std::uint16_t>(readRaws[k]), 0.0, QString()});
        }
        // The added CRC makes the reply Ok, which is what lets the readings through to the check.
        const auto confirmations = writeChecks.noteEnded(ended(read, withCrc(reply), values));
        QCOMPARE(int(confirmations.size()), checks);
        // A check removes the write from the pending ones whether or not the values agreed. A read
        // that doesn't cover the row leaves it waiting.
        QCOMPARE(int(writeChecks.pendingCount()), 1 - checks);
        // One table row expects no confirmation, and the list is then empty and must not be
        // indexed.
        if (checks == 1) {
            QCOMPARE(confirmations[0].writeId, std::uint64_t(1));
            QCOMPARE(confirmations[0].checkedById, std::uint64_t(2));
            QCOMPARE(int(confirmations[0].sent), sent);
            QCOMPARE(confirmations[0].confirmed, confirmed);
        }
    }

    // Another station's read, or a read that failed, checks nothing.
    void onlyAGoodReadOfTheSameStationChecks() {
        kt::exchange::WriteChecks writeChecks;
        auto write = request(Purpose::Write, 1, 6, 0x0A00, 200);
        write.parameter = 0;
        writeChecks.noteEnded(ended(write, QByteArray()));
        // Ten data bytes for five registers: 1, 2, 3, 4 and 200. The last is row 4, so a good read
        // of these would confirm the write of 200.
        const QByteArray fiveRows = QByteArray::fromHex("01030A00010002000300040"
                                                        "0C8");
        const auto otherStation = request(Purpose::Read, 2, 3, 0, 5);
        QVERIFY(writeChecks
                    .noteEnded(ended(otherStation, withCrc(fiveRows), readings({1, 2, 3, 4, 200})))
                    .empty());
        const auto sameStation = request(Purpose::Read, 1, 3, 0, 5);
        // Without its CRC the frame isn't Ok, so the readings are dropped even though station and
        // values would match.
        QVERIFY(writeChecks.noteEnded(ended(sameStation, fiveRows, readings({1, 2, 3, 4, 200})))
                    .empty());
        // The same readings with a valid frame now settle the write, which shows that the two
        // earlier reads did not use it up.
        QCOMPARE(writeChecks
                     .noteEnded(ended(sameStation, withCrc(fiveRows), readings({1, 2, 3, 4, 200})))
                     .size(),
                 std::size_t(1));
    }

    // An address change is confirmed by a reply from the new address; an address read that
    // names another address says it differs.
    void addressChanges() {
        kt::exchange::WriteChecks writeChecks;
        // The frame is sent to the present address, 1, and carries the new address, 7, as its
        // value.
        const auto change = request(Purpose::AddressChange, 1, 6, 0x0B00, 7);
        writeChecks.noteEnded(ended(change, withCrc(QByteArray::fromHex("01060B07"))));
        const auto fromOld = request(Purpose::Read, 1, 3, 0, 1);
        // An ordinary read answered by the old station says nothing either way, so the change
        // stays pending.
        QVERIFY(writeChecks.noteEnded(ended(fromOld, withCrc(QByteArray::fromHex("0103020001"))))
                    .empty());
        const auto fromNew = request(Purpose::Read, 7, 3, 0, 1);
        // No readings are passed in: a good reply from station 7 is enough to confirm the change.
        const auto confirmed =
            writeChecks.noteEnded(ended(fromNew, withCrc(QByteArray::fromHex("0703020001"))));
        QCOMPARE(confirmed.size(), std::size_t(1));
        QVERIFY(confirmed[0].confirmed);

        // The confirmation above used up the first change, so it is noted again to give the
        // address read something to settle.
        writeChecks.noteEnded(ended(change, withCrc(QByteArray::fromHex("01060B07"))));
        const auto addressRead = request(Purpose::AddressRead, 250, 3, 0, 1);
        // The answer comes from station 1 although the change asked for 7. Unlike the ordinary
        // read from station 1 above, an address read settles the change, here as not confirmed.
        const auto differs =
            writeChecks.noteEnded(ended(addressRead, withCrc(QByteArray::fromHex("0103020001"))));
        QCOMPARE(differs.size(), std::size_t(1));
        QVERIFY(!differs[0].confirmed);
        // Reports the address that was found, 1, and not the 7 that was asked for.
        QCOMPARE(int(differs[0].readBack), 1);
    }
};

// Nothing here opens a window, so a core application without a GUI is enough, and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestReplyCheck)
#include "tst_reply_check.moc"
