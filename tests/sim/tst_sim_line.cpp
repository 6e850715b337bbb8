// The habits of a real line: several instruments on it, each answering only at its own baud
// rate, and a station that sends noise.

#include "frame_hex.h"
#include "line_client.h"
#include "sim_process.h"

#include <QTest>

#include <cstdlib>

#include <memory>

namespace {

// A read of register 0 at the query address, which every station on the line answers.
QByteArray addressRead() {
    return withCrc(fromHex("FA 03 00 00 00 01"));
}

// The station replaces the leading 00 before the CRC is added, since the CRC covers it.
QByteArray deviceInfoRead(int station) {
    QByteArray body = fromHex("00 26 00 00 00 05");
    body[0] = static_cast<char>(station);
    return withCrc(body);
}

// The reply to this one-register read has 7 bytes: address, function, count, two of data and the
// CRC.
QByteArray registerRead(int station) {
    QByteArray body = fromHex("00 03 00 00 00 01");
    body[0] = static_cast<char>(station);
    return withCrc(body);
}

// The reply to a device information read: address, function, count, 11 characters, CRC.
constexpr qsizetype kDeviceInfoReply = 16;
// Time for a reply that does not come.
constexpr std::chrono::milliseconds kSilence{150};

} // namespace

class TstSimLine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every row, also after a failed one, so each row starts its own sim.
    void cleanup();

    void eachStationAnswersAsItself_data();
    void eachStationAnswersAsItself();
    void answersOfSeveralCollide();
    void answersOnlyAtItsOwnBaud_data();
    void answersOnlyAtItsOwnBaud();
    void noiseStationSendsNoFrame();
    void chamberReadsEachSensorError();
    void refusesBadStationLists_data();
    void refusesBadStationLists();

private:
    void startSim(const QStringList& arguments);

    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<LineClient> line_;
};

// The link path is asked for only after the sim has started, as the client opens the line through
// it.
void TstSimLine::startSim(const QStringList& arguments) {
    sim_ = std::make_unique<SimProcess>();
    QVERIFY2(sim_->start(arguments), qPrintable(sim_->failure()));
    line_ = std::make_unique<LineClient>(sim_->linkPath());
    QVERIFY2(line_->isOpen(), qPrintable(line_->error()));
}

// The client goes first, so that it closes its end while the sim still runs.
void TstSimLine::cleanup() {
    line_.reset();
    sim_.reset();
}

void TstSimLine::eachStationAnswersAsItself_data() {
    QTest::addColumn<int>("station");
    QTest::addColumn<QString>("expected"); // the reply without its CRC; empty for silence

    // "KT4400R-" and the station's number.
    QTest::newRow("1") << 1 << "01 26 0B 4B 54 34 34 30 30 52 2D 30 30 31";
    QTest::newRow("7") << 7 << "07 26 0B 4B 54 34 34 30 30 52 2D 30 30 37";
    // The address byte is hex, 21 for 33, while the name holds the number as three decimal digits,
    // 30 33 33 for "033".
    QTest::newRow("33") << 33 << "21 26 0B 4B 54 34 34 30 30 52 2D 30 33 33";
    QTest::newRow("2 is not on the line") << 2 << "";
}

void TstSimLine::eachStationAnswersAsItself() {
    QFETCH(int, station);
    QFETCH(QString, expected);
    startSim({QStringLiteral("--stations"), QStringLiteral("1,7,33")});

    QVERIFY(line_->send(deviceInfoRead(station)));
    if (expected.isEmpty()) {
        // Asks for a single byte, so that anything at all on the line within the 150 ms fails the
        // row.
        QCOMPARE(toHex(line_->receive(1, kSilence)), QString());
        return;
    }
    QCOMPARE(bodyIfCrcGood(line_->receive(kDeviceInfoReply)), expected);
}

void TstSimLine::answersOfSeveralCollide() {
    startSim({QStringLiteral("--stations"), QStringLiteral("1,7,33")});

    QVERIFY(line_->send(addressRead()));
    const QByteArray reply = line_->receive(7);
    // Three replies of 7 bytes sent at once overlap into 7 bytes, not 21.
    QCOMPARE(reply.size(), 7);
    // 01 & 07 & 21: the receiver reads neither address, and the CRC fails.
    QCOMPARE(reply.at(0), char(0x01));
    QVERIFY2(bodyIfCrcGood(reply).contains(QStringLiteral("CRC")), qPrintable(toHex(reply)));
}

void TstSimLine::answersOnlyAtItsOwnBaud_data() {
    QTest::addColumn<int>("ownBaud");
    QTest::addColumn<int>("lineBaud");
    QTest::addColumn<QString>("seen"); // "reply", "silence" or "garbage"

    // At twice or four times the other rate, either way, the station stays silent. 38400 against
    // 57600 is a ratio of 1.5, and there a garbled reply is expected.
    QTest::newRow("19200 at 19200") << 19200 << 19200 << "reply";
    QTest::newRow("2400 at 2400") << 2400 << 2400 << "reply";
    QTest::newRow("19200 at 9600") << 19200 << 9600 << "silence";
    QTest::newRow("19200 at 38400") << 19200 << 38400 << "silence";
    QTest::newRow("9600 at 2400") << 9600 << 2400 << "silence";
    QTest::newRow("38400 at 57600") << 38400 << 57600 << "garbage";
}

void TstSimLine::answersOnlyAtItsOwnBaud() {
    QFETCH(int, ownBaud);
    QFETCH(int, lineBaud);
    QFETCH(QString, seen);
    startSim({QStringLiteral("--baud"), QString::number(ownBaud)});
    // The client's rate must be set before it sends, because the sim compares it with its own.
    QVERIFY(line_->setBaud(static_cast<unsigned>(lineBaud)));

    QVERIFY(line_->send(registerRead(1)));
    // 64 is more than any reply here, so this gathers whatever arrives and the size can be checked
    // afterwards.
    const QByteArray reply = line_->receive(64, kSilence);
    if (seen == u"reply") {
        // The register's value changes with time, so its two bytes are masked; address, function,
        // count and CRC must still be right.
        QCOMPARE(maskedHex(bodyIfCrcGood(reply), QStringLiteral("01 03 02 ?? ??")),
                 QStringLiteral("01 03 02 ?? ??"));
    } else if (seen == u"silence") {
        QCOMPARE(toHex(reply), QString());
    } else {
        // The reply's 7 bytes on the wire fill 10 characters at the faster rate.
        QCOMPARE(reply.size(), 10);
        QVERIFY2(bodyIfCrcGood(reply).contains(QStringLiteral("CRC")), qPrintable(toHex(reply)));
    }
}

void TstSimLine::noiseStationSendsNoFrame() {
    startSim({QStringLiteral("--stations"), QStringLiteral("1,7"),
              QStringLiteral("--noise-station"), QStringLiteral("7")});

    // Noise might pass for a frame now and then, so one bad CRC would prove little. The length is
    // that of a real reply.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QVERIFY(line_->send(registerRead(7)));
        const QByteArray reply = line_->receive(7);
        QCOMPARE(reply.size(), 7);
        QVERIFY2(bodyIfCrcGood(reply).contains(QStringLiteral("CRC")), qPrintable(toHex(reply)));
    }
    // The noise belongs to station 7 alone: station 1 on the same line still answers with a good
    // CRC.
    QVERIFY(line_->send(registerRead(1)));
    QCOMPARE(maskedHex(bodyIfCrcGood(line_->receive(7)), QStringLiteral("01 03 02 ?? ??")),
             QStringLiteral("01 03 02 ?? ??"));
}

// Two instruments in the chamber, one with a sensor error: their readings, read in turn, differ
// by that error (to the last digit, which the chamber's slow wobble may move between the reads).
void TstSimLine::chamberReadsEachSensorError() {
    startSim({QStringLiteral("--stations"), QStringLiteral("1,2"), QStringLiteral("--chamber"),
              QStringLiteral("--sensor-error"), QStringLiteral("2:-0.40,2.5,-7,1.25")});
    // QVERIFY returns without a value and so cannot be used in this lambda. A reply of the wrong
    // length gives an empty list instead, which the size checks below catch.
    const auto readings = [this](int station) {
        QByteArray request(1, char(station));
        request += fromHex("03 00 00 00 04");
        line_->send(withCrc(request));
        const QByteArray reply = line_->receive(13);
        QList<int> values;
        for (int i = 0; i < 4 && reply.size() == 13; ++i) {
            // The quint8 casts stop a byte of 80 or more from being extended as negative. FF 69
            // gives 65385.
            const int raw = (quint8(reply[3 + 2 * i]) << 8) | quint8(reply[4 + 2 * i]);
            // Only the temperature can be negative: 65385 - 65535 = -150. No real temperature
            // comes near 20000, which is 200 degrees.
            values << (i == 0 && raw > 20000 ? raw - 65535 : raw);
        }
        return values;
    };
    const QList<int> reference = readings(1);
    const QList<int> erring = readings(2);
    QCOMPARE(reference.size(), 4);
    QCOMPARE(erring.size(), 4);
    // The errors given to station 2 in the registers' units: hundredths, except for the
    // illuminance in whole Lux.
    const QList<int> error{-40, 250, -7, 125};
    for (int i = 0; i < 4; ++i) {
        const int difference = erring[i] - reference[i];
        QVERIFY2(std::abs(difference - error[i]) <= 1,
                 qPrintable(QStringLiteral("reading %1 differs by %2").arg(i).arg(difference)));
    }
}

void TstSimLine::refusesBadStationLists_data() {
    QTest::addColumn<QString>("list");
    // An empty list, an empty entry, a duplicate, the addresses on either side of the range, a
    // wrong separator and a letter.
    for (const char* list : {"", "1,,7", "1,1", "0", "251", "1;7", "a"}) {
        QTest::newRow(list) << QString::fromLatin1(list);
    }
}

void TstSimLine::refusesBadStationLists() {
    QFETCH(QString, list);
    const SimExit exit = runSimToExit({QStringLiteral("--stations"), list});
    // A bad list must end the sim at once with code 2, and the message must name the option at
    // fault.
    QCOMPARE(exit.code, 2);
    QVERIFY2(exit.err.contains(QStringLiteral("--stations")), qPrintable(exit.err));
}

QTEST_GUILESS_MAIN(TstSimLine)
#include "tst_sim_line.moc"
