// The virtual instrument without its line: request frames assembled from split bytes, the
// instrument's answer to each kind of request, and the reply writer's pacing.

#include "frame_assembler.h"
#include "frame_hex.h"
#include "instrument.h"
#include "instrument_bus.h"
#include "line_timing.h"
#include "readings.h"
#include "reply_writer.h"

#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Each char converts to std::uint8_t modulo 256, so a byte such as FF stays 255 even where char is
// signed.
std::vector<std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The overload for byte spans, chosen by the argument's type. The QByteArray copies the bytes, so
// it may outlive what the span points to.
QByteArray bytesOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// A request frame from its six bytes as hex text, with its CRC.
kt::RequestFrame request(const QString& bodyHex) {
    // fromHex skips the spaces, so "01 03 00 00 00 0A" gives six bytes, and the CRC makes them
    // eight. The copy below checks no bounds: bodyHex must not hold more than six bytes.
    const QByteArray frame = withCrc(QByteArray::fromHex(bodyHex.toLatin1()));
    kt::RequestFrame request{};
    std::copy(frame.begin(), frame.end(), request.begin());
    return request;
}

// What the sensors measure throughout these tests: a frost, so the temperature's sign shows.
constexpr kt::sim::Readings kReadings{
    .temperatureCenti = -150, .humidityCenti = 4500, .illuminanceLux = 300, .moistureCenti = 2000};

// A reply as its hex text without the CRC, or the CRC's mismatch; "" when there is none.
QString replyBody(const std::vector<std::uint8_t>& reply) {
    // A null QString compares equal to "", which is how the rows below write "no reply".
    return reply.empty() ? QString() : bodyIfCrcGood(bytesOf(reply));
}

// A pipe standing in for the line, its read end non-blocking.
struct Pipe {
    // If pipe() fails, both descriptors stay -1, and the test using the pipe has to check that
    // before it writes.
    Pipe() {
        if (::pipe(fds.data()) == 0) {
            ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
            ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        }
    }
    // The pipe must outlive whatever writes to it. In pacesReplies it is declared before the
    // writer and so is closed after the writer is gone.
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // Empties the pipe and returns the number of bytes taken since the last call, not the total.
    // The write end stays open in this process, so a blocking read would hang on the empty pipe;
    // with O_NONBLOCK it returns -1 and the loop ends.
    int drain() {
        std::array<char, 256> buffer{};
        int total = 0;
        for (ssize_t n; (n = ::read(fds[0], buffer.data(), buffer.size())) > 0;) {
            total += int(n);
        }
        return total;
    }
    // Read end first, write end second, as pipe() fills them; -1 until then.
    std::array<int, 2> fds{-1, -1};
};

} // namespace

// Qt Test pairs each test with the function of the same name ending in _data and runs it once per
// row. Every row builds its own assembler, instrument, bus or writer, so no state passes from one
// row to the next. Time is handed in as a value throughout, so nothing here sleeps.
class TstSimCore : public QObject {
    Q_OBJECT

private slots:
    void assemblesRequestsFromSplitBytes_data() {
        // chunks and gapsUs are walked with one index, so a row needs as many gaps as chunks.
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QList<int>>("gapsUs"); // before each chunk
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("discarded");

        // The last two bytes, C5 CD, are the CRC, low byte first as Modbus RTU sends it.
        const QString read = QStringLiteral("01 03 00 00 00 0A C5 CD");
        const QString readBody = QStringLiteral("01 03 00 00 00 0A");
        QTest::newRow("whole") << QStringList{read} << QList<int>{0} << QStringList{readBody}
                               << QString();
        // A gap of 1000 µs is still within a frame, so the two chunks join up.
        QTest::newRow("three bytes, then five")
            << QStringList{"01 03 00", "00 00 0A C5 CD"} << QList<int>{0, 1000}
            << QStringList{readBody} << QString();
        // Eight chunks, each 1042 µs after the one before: ten bits at 9600 baud take 1041.7 µs. A
        // silence limit shorter than one character time would break up this frame.
        QStringList oneByOne = read.split(' ');
        QTest::newRow("byte by byte at 9600 baud")
            << oneByOne << QList<int>(8, 1042) << QStringList{readBody} << QString();
        // 10000 µs counts as silence: the three bytes before it are given up, and the next byte
        // starts a new frame.
        QTest::newRow("a partial frame, a silence, a whole one")
            << QStringList{"01 03 00", read} << QList<int>{0, 10000} << QStringList{readBody}
            << QStringLiteral("01 03 00");
        // Only the bytes before the silence are discarded. The four after it appear in neither
        // result: they are too few for a frame, and no later silence condemns them.
        QTest::newRow("the rest of a frame after a silence")
            << QStringList{"01 03 00 00", "00 0A C5 CD"} << QList<int>{0, 10000} << QStringList{}
            << QStringLiteral("01 03 00 00");
        // Nine bytes arrive. The first eight fail the CRC, so FF alone is dropped and the next
        // eight make the frame.
        QTest::newRow("a stray byte before the frame")
            << QStringList{"FF " + read} << QList<int>{0} << QStringList{readBody}
            << QStringLiteral("FF");
        QTest::newRow("two frames back to back") << QStringList{read + " " + read} << QList<int>{0}
                                                 << QStringList{readBody, readBody} << QString();
        // A failed CRC costs one byte, not the whole frame, because a real frame might start at
        // the next byte. Here 01 goes, and the seven bytes left are too few to test again.
        QTest::newRow("a bad CRC") << QStringList{"01 03 00 00 00 0A C5 CE"} << QList<int>{0}
                                   << QStringList{} << QStringLiteral("01");
    }
    void assemblesRequestsFromSplitBytes() {
        QFETCH(QStringList, chunks);
        QFETCH(QList<int>, gapsUs);
        QFETCH(QStringList, frames);
        QFETCH(QString, discarded);

        kt::sim::FrameAssembler assembler(kt::sim::frameSilence(9600));
        // The clock's epoch serves as the start, since just the differences between arrivals
        // matter.
        Clock::time_point arrival{};
        QStringList found;
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            arrival += std::chrono::microseconds(gapsUs[i]);
            assembler.add(bytesOf(QByteArray::fromHex(chunks[i].toLatin1())), arrival);
            // One chunk can complete several frames, so this asks until none is left; the
            // back-to-back row needs two rounds.
            while (const auto frame = assembler.nextFrame()) {
                found << bodyIfCrcGood(bytesOf(*frame));
            }
        }
        QCOMPARE(found, frames);
        // Taken once at the end, so it covers the discarded bytes of all the chunks in order.
        QCOMPARE(toHex(bytesOf(assembler.takeDiscarded())), discarded);
    }

    void answersEachKindOfRequest_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("reply");

        // 14 hex is 20 data bytes, two for each of ten registers, high byte first. A negative
        // value is sent as 65535 plus the value: -150 gives 65385, FF 69, where two's complement
        // would give FF 6A. Then 11 94 is 4500, 01 2C is 300 and 07 D0 is 2000; 27 10 is 10000 and
        // 25 80 is 9600.
        QTest::newRow("read all ten")
            << "01 03 00 00 00 0A"
            << "01 03 14 FF 69 11 94 01 2C 07 D0 00 00 00 00 00 00 00 00 27 10 25 80";
        QTest::newRow("input registers, the last two") << "01 04 00 08 00 02"
                                                       << "01 04 04 27 10 25 80";
        // Registers 9 and 10 are asked for and the last one is 9, so the whole read is refused:
        // function 03 with its top bit set, 83, and exception code 02.
        QTest::newRow("a read past the tenth register") << "01 03 00 09 00 02"
                                                        << "01 83 02";
        // Station FA, 250, is the query address. The reply carries the instrument's own address,
        // 01, which is what the asker wants to learn.
        QTest::newRow("address query") << "FA 03 00 00 00 01"
                                       << "01 03 02 FF 69";
        QTest::newRow("address query, function 4") << "FA 04 00 00 00 01"
                                                   << "01 04 02 FF 69";
        // Silence rather than an exception: on a shared line, a reply to another station's request
        // would collide with the real one.
        QTest::newRow("another station's read") << "02 03 00 00 00 0A"
                                                << "";
        // The query address serves reads only. Several instruments may hear it, and a write
        // accepted here would give them all address 7.
        QTest::newRow("a write to station 250") << "FA 06 0B 00 00 07"
                                                << "";
        QTest::newRow("parameter write, echoed") << "01 06 0A 00 00 7B"
                                                 << "01 06 0A 00 00 7B";
        // Unlike a parameter write this is not echoed in full: the reply has the old address, the
        // function, the high byte of the register and the new address.
        QTest::newRow("address change") << "01 06 0B 00 00 07"
                                        << "01 06 0B 07";
        // Addresses 0 and 251 lie just outside the accepted range. The value is at fault and not
        // the register, hence exception code 03 and not 02.
        QTest::newRow("address 0 refused") << "01 06 0B 00 00 00"
                                           << "01 86 03";
        QTest::newRow("address 251 refused") << "01 06 0B 00 00 FB"
                                             << "01 86 03";
        QTest::newRow("a write to a measurement") << "01 06 00 00 00 05"
                                                  << "01 86 02";
        // 0B is the count, 11, and the bytes after it are the ASCII text "KT4400R-V21" given to
        // the instrument's constructor.
        QTest::newRow("device information") << "01 26 00 00 00 00"
                                            << "01 26 0B 4B 54 34 34 30 30 52 2D 56 32 31";
        QTest::newRow("an unknown function") << "01 10 00 00 00 01"
                                             << "01 90 01";
    }
    void answersEachKindOfRequest() {
        QFETCH(QString, request);
        QFETCH(QString, reply);
        kt::sim::Instrument instrument(1, "KT4400R-V21");
        // The fetched string hides the helper of the same name, so the helper needs the leading
        // "::".
        QCOMPARE(replyBody(instrument.answer(::request(request), kReadings)), reply);
    }

    void remembersWrites_data() {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("lastReply");

        // Parameters are written from 0A00 up but read back from register 4 up: 0A02 is two
        // further on, so it appears in register 6.
        QTest::newRow("a parameter reads back")
            << QStringList{"01 06 0A 02 FF FB", "01 03 00 06 00 01"} << "01 03 02 FF FB";
        QTest::newRow("the new address answers")
            << QStringList{"01 06 0B 00 00 07", "07 03 00 09 00 01"} << "07 03 02 25 80";
        QTest::newRow("the old address no longer answers")
            << QStringList{"01 06 0B 00 00 07", "01 03 00 09 00 01"} << "";
        // The query must follow the change: the reply now starts with 07.
        QTest::newRow("the address query names the new address")
            << QStringList{"01 06 0B 00 00 07", "FA 03 00 00 00 01"} << "07 03 02 FF 69";
    }
    void remembersWrites() {
        QFETCH(QStringList, requests);
        QFETCH(QString, lastReply);
        kt::sim::Instrument instrument(1, "KT4400R-V21");
        QString reply;
        for (const QString& each : requests) {
            // One instrument takes all the requests in turn. Each reply overwrites the last, so
            // the earlier requests only set up the state for the final one.
            reply = replyBody(instrument.answer(request(each), kReadings));
        }
        QCOMPARE(reply, lastReply);
    }

    // In the chamber: environment + sensor error + correction, the scaling factor multiplying
    // the moisture before its correction; an instrument that reverses its corrections
    // subtracts them.
    void showsItsErrorAndCorrections_data() {
        QTest::addColumn<QList<int>>("error");   // in the registers' units
        QTest::addColumn<QStringList>("writes"); // parameter writes, "register value" in hex
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QList<int>>("shown");

        const QList<int> none{0, 0, 0, 0};
        QTest::newRow("as the environment")
            << none << QStringList{} << false << QList<int>{-150, 4500, 300, 2000};
        // The error is simply added: -150 + 30 = -120, 4500 - 150 = 4350, 300 + 12 = 312 and 2000
        // + 40 = 2040.
        QTest::newRow("sensor error") << QList<int>{30, -150, 12, 40} << QStringList{} << false
                                      << QList<int>{-120, 4350, 312, 2040};
        // -0.30 ℃ is 65535 - 30, +1.50 %Rh 150, -12 Lux 65535 - 12, -0.40 % 65535 - 40.
        const QStringList cancelling{"0A00 FFE1", "0A01 0096", "0A02 FFF3", "0A03 FFD7"};
        QTest::newRow("corrected to the environment") << QList<int>{30, -150, 12, 40} << cancelling
                                                      << false << QList<int>{-150, 4500, 300, 2000};
        // Subtracting the correction doubles the error: -150 + 30 + 30 = -90, and for humidity
        // 4500 - 150 - 150 = 4200.
        QTest::newRow("corrected the other way: twice the error")
            << QList<int>{30, -150, 12, 40} << cancelling << true
            << QList<int>{-90, 4200, 324, 2080};
        // 1.1000: (20.00 + 0.40) x 1.1 = 22.44, then -0.40.
        QTest::newRow("scaling factor before the moisture correction")
            << QList<int>{0, 0, 0, 40} << QStringList{"0A04 2AF8", "0A03 FFD7"} << false
            << QList<int>{-150, 4500, 300, 2204};
        // 4500 + 6000 = 10500 would be 105 %Rh; the reading stops at 10000.
        QTest::newRow("held within the register's range")
            << QList<int>{0, 6000, 0, 0} << QStringList{} << false
            << QList<int>{-150, 10000, 300, 2000};
    }
    void showsItsErrorAndCorrections() {
        QFETCH(QList<int>, error);
        QFETCH(QStringList, writes);
        QFETCH(bool, reversed);
        QFETCH(QList<int>, shown);
        kt::sim::Instrument instrument(1, "KT4400R-V21");
        // The errors go in the order of the readings: temperature, humidity, illuminance,
        // moisture.
        instrument.setSensor({.error = {error[0], error[1], error[2], error[3]},
                              .corrected = true,
                              .reversed = reversed});
        for (const QString& write : writes) {
            // The CRC is worked out from the whole body, so a row gives just register and value.
            // This checks that the instrument answered; the shown readings tell whether the write
            // took effect.
            QVERIFY(!instrument.answer(request("01 06 " + write), kReadings).empty());
        }
        const kt::sim::Readings readings = instrument.shown(kReadings);
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{readings.temperatureCenti, readings.humidityCenti,
                             readings.illuminanceLux, readings.moistureCenti}),
                 shown);
    }

    // Outside the chamber each instrument reads another moment; inside, all read the same.
    void chamberInstrumentsReadOneMoment_data() {
        QTest::addColumn<bool>("chamber");
        QTest::addColumn<bool>("same");
        QTest::newRow("on a line") << false << false;
        QTest::newRow("in the chamber") << true << true;
    }
    void chamberInstrumentsReadOneMoment() {
        QFETCH(bool, chamber);
        QFETCH(bool, same);
        kt::sim::InstrumentBus bus({1, 2}, "KT4400R", std::nullopt, kt::sim::readingsAt, chamber);
        for (const auto at : {0s, 100s, 333s}) {
            const auto first = bus.answer(request("01 03 00 00 00 04"), at);
            const auto second = bus.answer(request("02 03 00 00 00 04"), at);
            // Address, function, count, four registers of two bytes and the CRC make 13. The sizes
            // are checked first because the comparison below steps into both replies by fixed
            // offsets.
            QCOMPARE(first.size(), std::size_t(13));
            QCOMPARE(second.size(), std::size_t(13));
            // Just the eight data bytes are compared. The addresses 1 and 2 always differ, and the
            // CRC differs with them.
            const bool equal = std::equal(first.begin() + 3, first.end() - 2, second.begin() + 3);
            if (equal != same) {
                QFAIL(qPrintable(QStringLiteral("at %1 s the readings are %2")
                                     .arg(at.count())
                                     .arg(equal ? "the same" : "not the same")));
            }
        }
    }

    // atUs, queued and written run in step, one entry per turn of the writer.
    void pacesReplies_data() {
        QTest::addColumn<int>("pacingUs");
        QTest::addColumn<QList<int>>("atUs");    // when writeDue runs, after the start
        QTest::addColumn<QList<int>>("queued");  // bytes queued just before it
        QTest::addColumn<QList<int>>("written"); // bytes on the line after it, in all

        QTest::newRow("unpaced: whole at once")
            << 0 << QList<int>{0} << QList<int>{5} << QList<int>{5};
        QTest::newRow("unpaced: each reply whole")
            << 0 << QList<int>{0, 10} << QList<int>{5, 3} << QList<int>{5, 8};
        // The second byte is due at 1042 µs and the third at 2084; the turns one microsecond
        // earlier must write nothing.
        QTest::newRow("paced: one byte per character time")
            << 1042 << QList<int>{0, 1041, 1042, 2083, 2084} << QList<int>{5, 0, 0, 0, 0}
            << QList<int>{1, 1, 2, 2, 3};
        // At 100000 µs some 95 character times have passed, yet one byte goes out. The spacing
        // then counts from that late byte, so the turn at 100001 writes nothing.
        QTest::newRow("paced: a late turn writes one byte, no burst")
            << 1042 << QList<int>{0, 100000, 100001} << QList<int>{5, 0, 0} << QList<int>{1, 2, 2};
        // The first reply's only byte leaves at 0. The second reply, queued at 10, waits until
        // 1042 although the writer had nothing left to send.
        QTest::newRow("paced: the next reply keeps the spacing")
            << 1042 << QList<int>{0, 10, 1041, 1042} << QList<int>{1, 1, 0, 0}
            << QList<int>{1, 1, 1, 2};
        QTest::newRow("paced: a reply after a pause starts at once")
            << 1042 << QList<int>{0, 50000} << QList<int>{1, 1} << QList<int>{1, 2};
    }
    void pacesReplies() {
        QFETCH(int, pacingUs);
        QFETCH(QList<int>, atUs);
        QFETCH(QList<int>, queued);
        QFETCH(QList<int>, written);

        Pipe line;
        QVERIFY(line.fds[1] >= 0);
        kt::sim::ReplyWriter writer(line.fds[1], std::chrono::microseconds(pacingUs));
        const Clock::time_point start = Clock::now();
        int queuedInAll = 0;
        int writtenInAll = 0;
        for (qsizetype i = 0; i < atUs.size(); ++i) {
            const Clock::time_point now = start + std::chrono::microseconds(atUs[i]);
            if (queued[i] > 0) {
                // Only the number of bytes is checked, so their value does not matter. Queuing
                // comes before writeDue so that a reply can start in the same turn.
                writer.queue(std::vector<std::uint8_t>(std::size_t(queued[i]), 0x55), now);
                queuedInAll += queued[i];
            }
            writer.writeDue(now);
            writtenInAll += line.drain();
            QCOMPARE(writtenInAll, written[i]);
        }
        // The writer is idle only once everything queued is on the line: the row that ends with 3
        // of 5 bytes written expects it to be busy.
        QCOMPARE(writer.idle(), writtenInAll == queuedInAll);
    }
};

QTEST_MAIN(TstSimCore)
#include "tst_sim_core.moc"
