// The instrument's answers on its pseudo-terminal, one request at a time.

#include "frame_hex.h"
#include "line_client.h"
#include "sim_process.h"

#include <QTest>

#include <memory>
#include <thread>

namespace {

// Registers 4..9 as they start: the five parameters, then the baud rate.
const char* const kParametersRead = "01 03 00 04 00 06";
// 0C announces 12 data bytes, two for each of six registers. The last two registers hold 27 10,
// which is 10000, and 25 80, which is 9600.
const char* const kFreshParameters = "01 03 0C 00 00 00 00 00 00 00 00 27 10 25 80";

void addFrameRow(const QByteArray& request, const QString& expected) {
    QTest::newRow(qPrintable(toHex(request))) << request << expected;
}

} // namespace

// Requests go out as raw frames and replies are read by their expected length. A stray reply
// cannot be seen directly, so most tests end with a parameter read whose answer must come next and
// show unchanged registers.
class TstSim : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersRequests_data();
    void answersRequests();
    void staysSilent_data();
    void staysSilent();
    void dropsPartialFrameAfterSilence_data();
    void dropsPartialFrameAfterSilence();
    void storesParameterWrites_data();
    void storesParameterWrites();
    void movesToNewAddress_data();
    void movesToNewAddress();
    void measuresPlausibleValues();

private:
    // The next reply must be the one to a parameter read: nothing else came before it.
    void expectParameterReply(const QByteArray& before);

    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<LineClient> line_;
};

// Runs before each data row, so a register or address changed by one row is gone in the next. The
// client can open the link only after start() has seen the announcement, and a failure here makes
// Qt Test skip the row.
void TstSim::init() {
    sim_ = std::make_unique<SimProcess>();
    QVERIFY2(sim_->start(), qPrintable(sim_->failure()));
    line_ = std::make_unique<LineClient>(sim_->linkPath());
    QVERIFY2(line_->isOpen(), qPrintable(line_->error()));
}

void TstSim::cleanup() {
    // The client closes its end before the simulator is stopped.
    line_.reset();
    sim_.reset();
}

void TstSim::expectParameterReply(const QByteArray& before) {
    // Both parts go out in one write, so the valid request follows `before` without a pause. An
    // answer to `before` would fill the first of the 17 bytes (3 of header, 12 of data, 2 of CRC)
    // and spoil the comparison.
    QVERIFY(line_->send(before + withCrc(fromHex(kParametersRead))));
    const QByteArray reply = line_->receive(17);
    QCOMPARE(bodyIfCrcGood(reply), QString::fromLatin1(kFreshParameters));
}

void TstSim::answersRequests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("expected"); // reply without its CRC, "??" for a measured byte

    // Ten registers make 20 data bytes, hence 14 in hex. The first four are measured and masked;
    // the other six are the fresh parameters and the baud rate.
    addFrameRow(withCrc(fromHex("01 03 00 00 00 0A")),
                "01 03 14 ?? ?? ?? ?? ?? ?? ?? ?? 00 00 00 00 00 00 00 00 27 10 25 80");
    addFrameRow(withCrc(fromHex("01 03 00 04 00 05")), "01 03 0A 00 00 00 00 00 00 00 00 27 10");
    addFrameRow(withCrc(fromHex("01 04 00 09 00 01")), "01 04 02 25 80");
    // A count of zero gets an empty reply, not an exception.
    addFrameRow(withCrc(fromHex("01 03 00 00 00 00")), "01 03 00");
    // Eleven registers from 0 run one past the last, register 9. The refusal repeats the function
    // with its high bit set, 03 becoming 83, followed by the exception code.
    addFrameRow(withCrc(fromHex("01 03 00 00 00 0B")), "01 83 02");
    addFrameRow(withCrc(fromHex("01 03 00 09 00 02")), "01 83 02");
    // FFFF plus 2 wraps round to 1 in 16 bits, so a range check done in that width would let this
    // request through.
    addFrameRow(withCrc(fromHex("01 04 FF FF 00 02")), "01 84 02");
    // A read sent to FA is answered under the instrument's own address, 01.
    addFrameRow(withCrc(fromHex("FA 03 00 00 00 01")), "01 03 02 ?? ??");
    addFrameRow(withCrc(fromHex("01 26 00 00 00 00")),
                "01 26 0B 4B 54 34 34 30 30 52 2D 56 32 31"); // "KT4400R-V21"
    // Address 0 and FB, which is 251, are refused as new addresses; the two rows after them write
    // to registers that cannot be written.
    addFrameRow(withCrc(fromHex("01 06 0B 00 00 00")), "01 86 03");
    addFrameRow(withCrc(fromHex("01 06 0B 00 00 FB")), "01 86 03");
    addFrameRow(withCrc(fromHex("01 06 00 09 4B 00")), "01 86 02");
    addFrameRow(withCrc(fromHex("01 06 0A 05 00 01")), "01 86 02");
    addFrameRow(withCrc(fromHex("01 10 00 00 00 01")), "01 90 01");
    // Leading noise is shed byte by byte until the request lines up.
    addFrameRow(fromHex("FF 00 01") + withCrc(fromHex("01 04 00 09 00 01")), "01 04 02 25 80");
}

void TstSim::answersRequests() {
    QFETCH(QByteArray, request);
    QFETCH(QString, expected);

    QVERIFY(line_->send(request));
    // The text holds one group per byte and the CRC adds two: "01 04 02 25 80" means 7 bytes to
    // wait for.
    const qsizetype length = expected.split(' ').size() + 2;
    QCOMPARE(maskedHex(bodyIfCrcGood(line_->receive(length)), expected), expected);
    // This also shows that a refused write changed no parameter and that no extra bytes followed
    // the reply.
    expectParameterReply({});
}

void TstSim::staysSilent_data() {
    QTest::addColumn<QByteArray>("request");

    // The first frame ends in CE where the right CRC has CD; the second breaks off after four
    // bytes.
    for (const char* hex : {"01 03 00 00 00 0A C5 CE", "01 03 00 00"}) {
        QTest::newRow(hex) << fromHex(hex);
    }
    // Frames for station 2 or address 0 get no reply, and neither do writes to FA, although a read
    // sent to FA does.
    for (const char* hex : {"02 03 00 00 00 0A", "00 03 00 00 00 0A", "00 06 0A 00 0A 00",
                            "02 06 0A 00 0A 00", "FA 06 0B 00 00 05", "FA 06 0A 00 0A 00"}) {
        const QByteArray frame = withCrc(fromHex(hex));
        QTest::newRow(qPrintable(toHex(frame))) << frame;
    }
}

void TstSim::staysSilent() {
    QFETCH(QByteArray, request);
    // A reply, or a change to the registers or the address, would show in the next answer.
    expectParameterReply(request);
}

void TstSim::dropsPartialFrameAfterSilence_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("rest");

    // Joined up again, this write would be echoed and change the parameters.
    const QByteArray frame = withCrc(fromHex("01 06 0A 00 0A 00"));
    // The cuts fall after the address, in the middle, and one byte before the end of the 8-byte
    // frame.
    for (qsizetype cut : {1, 4, 7}) {
        QTest::newRow(qPrintable(toHex(frame.first(cut)) + " | " + toHex(frame.sliced(cut))))
            << frame.first(cut) << frame.sliced(cut);
    }
}

void TstSim::dropsPartialFrameAfterSilence() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, rest);

    QVERIFY(line_->send(first));
    // Far longer than 3.5 characters, so the first part is stale when the rest arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QVERIFY(line_->send(rest));
    // The orphaned rest still lies ahead of this request, so the simulator must also shed it to
    // find the next frame.
    expectParameterReply({});
}

void TstSim::storesParameterWrites_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("parameters"); // registers 4..8 read afterwards

    // Writes to 0A00 and up land in registers 4 and up: 0A02 shows in register 6 and 0A04 in
    // register 8.
    addFrameRow(withCrc(fromHex("01 06 0A 00 0A 00")), "0A 00 00 00 00 00 00 00 27 10");
    addFrameRow(withCrc(fromHex("01 06 0A 02 FF 38")), "00 00 00 00 FF 38 00 00 27 10");
    addFrameRow(withCrc(fromHex("01 06 0A 04 27 0F")), "00 00 00 00 00 00 00 00 27 0F");
}

void TstSim::storesParameterWrites() {
    QFETCH(QByteArray, request);
    QFETCH(QString, parameters);

    QVERIFY(line_->send(request));
    // A stored write is echoed whole, all 8 bytes with the CRC.
    QCOMPARE(toHex(line_->receive(8)), toHex(request));
    QVERIFY(line_->send(withCrc(fromHex("01 03 00 04 00 05"))));
    QCOMPARE(bodyIfCrcGood(line_->receive(15)), "01 03 0A " + parameters);
}

void TstSim::movesToNewAddress_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("address");

    for (int address : {7, 249}) {
        // The cast keeps the low byte, so 249 is sent as F9.
        const QByteArray frame = withCrc(fromHex("01 06 0B 00 00") + static_cast<char>(address));
        QTest::newRow(qPrintable(toHex(frame))) << frame << address;
    }
}

void TstSim::movesToNewAddress() {
    QFETCH(QByteArray, request);
    QFETCH(int, address);
    const char newAddress = static_cast<char>(address);

    QVERIFY(line_->send(request));
    // The answer still comes from address 01 and is 6 bytes long: three fixed bytes, the new
    // address and the CRC.
    QCOMPARE(bodyIfCrcGood(line_->receive(6)), toHex(QByteArray("\x01\x06\x0B", 3) + newAddress));

    const QByteArray baudRead = fromHex("03 00 09 00 01");
    // The old address is asked first. Were it still served, its reply would be read first and
    // begin with 01.
    QVERIFY(line_->send(withCrc('\x01' + baudRead) + withCrc(newAddress + baudRead)));
    QCOMPARE(bodyIfCrcGood(line_->receive(7)), toHex(newAddress + fromHex("03 02 25 80")));

    QVERIFY(line_->send(withCrc(fromHex("FA 03 00 00 00 01"))));
    // The first two characters are the address byte; the value behind it is measured and not
    // compared.
    QCOMPARE(bodyIfCrcGood(line_->receive(7)).first(2), toHex(QByteArray(1, newAddress)));
}

void TstSim::measuresPlausibleValues() {
    QVERIFY(line_->send(withCrc(fromHex("01 03 00 00 00 04"))));
    const QByteArray reply = line_->receive(13);
    // This check also stops the test before `reg` could index into a reply that is too short.
    QCOMPARE(bodyIfCrcGood(reply).first(8), QStringLiteral("01 03 08"));
    // Data start at byte 3, high byte first, so register 1 is bytes 5 and 6. The casts to quint8
    // keep bytes above 7F from turning negative.
    const auto reg = [&](int index) {
        return (static_cast<quint8>(reply[3 + 2 * index]) << 8) |
               static_cast<quint8>(reply[4 + 2 * index]);
    };
    // Temperature, humidity and moisture count in hundredths, 2500 being 25.00; illuminance is in
    // whole lux.
    QVERIFY2(reg(0) >= 2000 && reg(0) <= 3000, "temperature near 25 °C");
    QVERIFY2(reg(1) >= 4000 && reg(1) <= 6000, "humidity near 50 %RH");
    QVERIFY2(reg(2) >= 100 && reg(2) <= 1000, "illuminance a few hundred lux");
    QVERIFY2(reg(3) >= 2000 && reg(3) <= 4000, "moisture near 30 %");
}

QTEST_GUILESS_MAIN(TstSim)
#include "tst_sim.moc"
