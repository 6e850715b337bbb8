// The traffic log's file lines: RFC 4180 fields, ISO 8601 times with their offset, hex bytes and
// the detail in words.
#include "analysis/traffic_csv.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using kt::exchange::EndCause;
using kt::exchange::Outcome;
using kt::exchange::Purpose;
using kt::traffic::Entry;

// Lets an Entry travel through a QTest data column; it has to stand outside every namespace and
// ahead of the first use in addColumn.
Q_DECLARE_METATYPE(Entry)

namespace {

// The date is fixed on the last day of a year, so that an offset can carry a time into the next
// day, month and year at once.
std::int64_t utcMs(int hour, int minute, int second, int ms) {
    return QDateTime(QDate(2026, 12, 31), QTime(hour, minute, second, ms), QTimeZone::utc())
        .toMSecsSinceEpoch();
}

// std::copy checks no bounds, so the hex must decode to no more bytes than the frame holds; after
// fewer bytes the rest stay zero.
kt::RequestFrame frameOf(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    kt::RequestFrame frame{};
    std::copy(bytes.begin(), bytes.end(), frame.begin());
    return frame;
}

// A read of one register at 09:55:01.123 UTC on /dev/ttyUSB0 at 9600 baud, answered "100" in
// 12.3 ms; each row changes what it is about.
Entry goodRead() {
    Entry entry;
    entry.sentAtMs = utcMs(9, 55, 1, 123);
    entry.device = QStringLiteral("/dev/ttyUSB0");
    entry.baud = 9600;
    entry.frame = frameOf("010300000001840A");
    entry.received = QByteArray::fromHex("0103020064B9AF");
    entry.purpose = Purpose::Read;
    entry.outcome = Outcome::Ok;
    entry.cause = EndCause::Handled;
    entry.roundTripMs = 12.3F;
    return entry;
}

// The good read's line after its time. The empty field between "ok" and "12.3" is the detail,
// which a good read has none of. The port stands first, and the row with the odd port cuts it off
// by its length.
const QString kGoodReadFields = QStringLiteral(
    "/dev/ttyUSB0,9600,1,read,01 03 00 00 00 01 84 0A,01 03 02 00 64 B9 AF,ok,,12.3\r\n");

} // namespace

class TestTrafficCsv : public QObject {
    Q_OBJECT

private slots:
    void theHeaderNamesTheColumns() {
        QCOMPARE(kt::traffic::csvHeader(),
                 QStringLiteral("time,port,baud,station,purpose,request,reply,outcome,detail,"
                                "round_trip_ms\r\n"));
    }

    void fieldsAreQuotedOnlyWhenTheyMustBe_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "/dev/ttyUSB0"
                               << "/dev/ttyUSB0";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks and Chinese") << "应答时限已过 a b"
                                            << "应答时限已过 a b";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        // The two inner quotes become four and the field gains one at each end: 8 characters turn
        // into 12.
        QTest::newRow("quotes doubled") << "say \"hi\""
                                        << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
    }
    void fieldsAreQuotedOnlyWhenTheyMustBe() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(kt::csvField(text), field);
    }

    // The offset is handed over in seconds, so these rows give the same text whatever zone the
    // machine is in.
    void timesAreLocalWithMillisecondsAndOffset_data() {
        QTest::addColumn<qint64>("msSinceEpoch");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("China") << qint64(utcMs(9, 55, 1, 123)) << 8 * 3600
                               << "2026-12-31T17:55:01.123+08:00";
        // 5 ms must be padded to ".005", and a zero offset is written "+00:00", not "Z".
        QTest::newRow("UTC") << qint64(utcMs(9, 55, 1, 5)) << 0 << "2026-12-31T09:55:01.005+00:00";
        // The offset is -12600 s: 03:00 less 3 h 30 min is 23:30 on the day before, and the sign
        // applies to hours and minutes together.
        QTest::newRow("west, half hours")
            << qint64(utcMs(3, 0, 0, 0)) << -(3 * 3600 + 1800) << "2026-12-30T23:30:00.000-03:30";
        QTest::newRow("over the year's end")
            << qint64(utcMs(23, 59, 59, 999)) << 3600 << "2027-01-01T00:59:59.999+01:00";
    }
    void timesAreLocalWithMillisecondsAndOffset() {
        QFETCH(qint64, msSinceEpoch);
        QFETCH(int, offset);
        QFETCH(QString, text);
        QCOMPARE(kt::isoTime(msSinceEpoch, offset), text);
    }

    void theLocalOffsetIsTheSystemsAtThatMoment() {
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(kt::localUtcOffset(now.toMSecsSinceEpoch()), now.offsetFromUtc());
    }

    // Summer time in Berlin begins at 01:00 UTC on 29 March 2026: the offsets asked in a row
    // follow it to the millisecond.
    void offsetsInARowFollowASummerTimeChange() {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library takes up a changed TZ for certain once tzset is called, so it follows each
        // qputenv.
        tzset();
        const std::int64_t change =
            QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        kt::LocalOffsets offsets;
        // One object answers all four, in the order written, as a braced list is evaluated from
        // left to right. An offset it kept from the first hour must not outlive the change: 3600 s
        // up to 1 ms before it, 7200 s from the change itself.
        const QList<int> seen{offsets.at(change - 3'600'000), offsets.at(change - 1),
                              offsets.at(change), offsets.at(change + 1)};
        // Asked without the object as well, which shows that the Berlin rules are in force at all
        // and tells a wrong zone from a wrongly kept offset.
        const QList<int> direct{kt::localUtcOffset(change - 1), kt::localUtcOffset(change)};
        qputenv("TZ", zone);
        tzset();
        // Compared after TZ is set again, since a failing QCOMPARE leaves the method at once and
        // Berlin would stay on for the tests that follow.
        QCOMPARE(direct, QList<int>({3600, 7200}));
        QCOMPARE(seen, QList<int>({3600, 3600, 7200, 7200}));
    }

    // hourCountsCsv is given no offset and takes the process's zone, so TZ is set around the call:
    // 08:00 UTC comes out as 16:00+08:00.
    void theHoursAreALineEach() {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        std::deque<kt::traffic::HourCounts> hours(2);
        hours[0].fromMs =
            QDateTime(QDate(2026, 12, 31), QTime(8, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        // The outcomes add up to the reads, 71990 + 10 = 72000, and the file has them as plain
        // digits without grouping.
        hours[0].reads = 72'000;
        hours[0].outcomes[static_cast<std::size_t>(kt::exchange::Outcome::Ok)] = 71'990;
        hours[0].outcomes[static_cast<std::size_t>(kt::exchange::Outcome::NoReply)] = 10;
        // The second hour gets a start and no counts: an hour without reads still has its line,
        // with zeros in all columns after the time.
        hours[1].fromMs = hours[0].fromMs + kt::traffic::Store::kHourMs;
        const QString csv = kt::traffic::hourCountsCsv(hours);
        qputenv("TZ", zone);
        tzset();
        QCOMPARE(csv, QStringLiteral("hour_start,reads,ok,crc-error,wrong-station,wrong-function,"
                                     "exception,short,no-reply\r\n"
                                     "2026-12-31T16:00:00.000+08:00,72000,71990,0,0,0,0,0,10\r\n"
                                     "2026-12-31T17:00:00.000+08:00,0,0,0,0,0,0,0,0\r\n"));
    }

    void eachExchangeIsOneLine_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("line");
        const QString china = QStringLiteral("2026-12-31T17:55:01.123+08:00,");

        QTest::newRow("good read") << goodRead() << china + kGoodReadFields;

        Entry superseded = goodRead();
        superseded.purpose = Purpose::Poll;
        superseded.received.clear();
        superseded.outcome = Outcome::NoReply;
        superseded.cause = EndCause::Superseded;
        // Round trips are written with one decimal: 50.04 becomes "50.0", its zero kept.
        superseded.roundTripMs = 50.04F;
        QTest::newRow("no reply: the next request came first")
            << superseded
            << china + "/dev/ttyUSB0,9600,1,poll,01 03 00 00 00 01 84 0A,,no-reply,"
                       "未等到应答：已发出下一个请求或关闭串口,50.0\r\n";

        // Copied from the superseded entry, so the empty reply and the NoReply outcome carry over;
        // the cause alone changes the words of the detail.
        Entry silent = superseded;
        silent.purpose = Purpose::Read;
        silent.cause = EndCause::ReplyWindow;
        silent.roundTripMs = 131.0F;
        QTest::newRow("no reply: the reply window passed")
            << silent
            << china + "/dev/ttyUSB0,9600,1,read,01 03 00 00 00 01 84 0A,,no-reply,应答时限已过,"
                       "131.0\r\n";

        Entry exception = goodRead();
        // Function 83 is the request's 03 with its high bit set, and the byte after it, 02, is the
        // exception code. The detail gives the code in words first, then what ended the wait.
        exception.received = QByteArray::fromHex("018302C0F1");
        exception.outcome = Outcome::Exception;
        exception.cause = EndCause::ReplyWindow;
        exception.hasExceptionCode = true;
        exception.exceptionCode = 0x02;
        QTest::newRow("exception")
            << exception
            << china + "/dev/ttyUSB0,9600,1,read,01 03 00 00 00 01 84 0A,01 83 02 C0 F1,"
                       "exception,异常码 02 非法数据地址；应答时限已过,12.3\r\n";

        Entry crc = goodRead();
        // The last byte is AE where the good reply has AF. The length is still right, 1 station +
        // 1 function + 1 count + 2 data + 2 CRC = 7 bytes, so the detail shows that nothing was
        // cut off.
        crc.received = QByteArray::fromHex("0103020064B9AE");
        crc.outcome = Outcome::CrcError;
        QTest::newRow("CRC error")
            << crc
            << china + "/dev/ttyUSB0,9600,1,read,01 03 00 00 00 01 84 0A,01 03 02 00 64 B9 AE,"
                       "crc-error,收到 7 字节，应答应为 7 字节,12.3\r\n";

        Entry write = goodRead();
        write.purpose = Purpose::Write;
        write.parameter = 0;
        // The detail gives both the typed value and the register's: -1.5 is sent as -150, which in
        // 16 bits is 65536 - 150 = 65386, or FF6A in the frame.
        write.typed = -1.5;
        write.frame = frameOf("01060004FF6A0000");
        write.received = QByteArray::fromHex("01060004FF6A0000");
        QTest::newRow("parameter write")
            << write
            << china + "/dev/ttyUSB0,9600,1,write,01 06 00 04 FF 6A 00 00,01 06 00 04 FF 6A 00 00,"
                       "ok,写入 温度误差校准 = -1.5℃（寄存器值 65386）,12.3\r\n";

        Entry address = goodRead();
        address.purpose = Purpose::AddressChange;
        address.targetAddress = 5;
        address.frame = frameOf("0106000A00050000");
        // The reply starts with 02 while the request went to 01: the station column keeps the
        // request's 1, and the detail names the station that answered.
        address.received = QByteArray::fromHex("0206000A00050000");
        address.outcome = Outcome::WrongStation;
        QTest::newRow("address change answered from elsewhere")
            << address
            << china + "/dev/ttyUSB0,9600,1,address-change,01 06 00 0A 00 05 00 00,"
                       "02 06 00 0A 00 05 00 00,wrong-station,新地址 5；应答来自站 2,12.3\r\n";

        Entry oddPort = goodRead();
        // Comma, quotes and line break in one field: it is quoted once as a whole, its inner
        // quotes are doubled and the line break stays. In the expected line, mid(13) drops the 12
        // characters of the usual port and its comma.
        oddPort.device = QStringLiteral("/tmp/bench, \"left\"\nport");
        QTest::newRow("a port path with comma, quotes and a line break")
            << oddPort << china + "\"/tmp/bench, \"\"left\"\"\nport\"," + kGoodReadFields.mid(13);
    }
    void eachExchangeIsOneLine() {
        QFETCH(Entry, entry);
        QFETCH(QString, line);
        // The offset is fixed at 28800 s, which makes 09:55 UTC read 17:55 in every row without
        // touching TZ.
        QCOMPARE(kt::traffic::csvLine(entry, 8 * 3600), line);
    }
};

// Runs on a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TestTrafficCsv)
#include "tst_traffic_csv.moc"
