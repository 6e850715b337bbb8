// The facts of each exchange, through the real request and receive path on a pseudo-terminal:
// (request, bytes received, when) -> how it ended; and writes checked by later reads.
#include "frame_hex.h"
#include "tool_on_pty.h"

#include "exchange/exchange_facts.h"

#include <QStringList>

#include <variant>
#include <vector>

using kt::exchange::EndCause;
using kt::exchange::Outcome;

// Drives the real program over a pseudo-terminal and plays the instrument by hand: a test names an
// action, takes the frame that arrives at the instrument's end, writes reply bytes back and then
// looks at what the exchange tracker reported. Observed ties these together, with its observer
// collecting the requests, endings and write checks that the tests compare. Each step depends on
// the one before it, since a reply is written only after its request has been received, and
// ended() must return before an ending is read. The first test goes through a table of replies;
// the other two follow a write or an address change until a later read settles it.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(EndCause)

namespace {

// Copies each notification, so the tests can inspect it after the callback has returned. The lists
// keep the order of arrival, which is what lets a test pair sent[1] with the second ending.
class FakeObserver : public kt::exchange::Observer {
public:
    void requestSent(const kt::exchange::Request& request) override { sent.push_back(request); }
    void exchangeEnded(const kt::exchange::Ended& ended) override { ends.push_back(ended); }
    void writeChecked(const kt::exchange::Confirmation& confirmation) override {
        checks.push_back(confirmation);
    }

    std::vector<kt::exchange::Request> sent;
    std::vector<kt::exchange::Ended> ends;
    std::vector<kt::exchange::Confirmation> checks;
};

// The payload as text: "rows:1.00|0.05", "address:5", "info:...", "" for none.
QString describe(const kt::exchange::Payload& payload) {
    if (const auto* rows = std::get_if<std::vector<kt::exchange::RegisterReading>>(&payload)) {
        QStringList texts;
        for (const kt::exchange::RegisterReading& reading : *rows) {
            // Takes the text the program made for the register, not the raw number, so the
            // expected payloads also test each row's scaling and decimals.
            texts << reading.text;
        }
        return QStringLiteral("rows:") + texts.join(u'|');
    }
    // Address reads are not alone in giving this payload: the table expects "address:1" for the
    // echo of a parameter write to station 1 as well.
    if (const auto* address = std::get_if<kt::exchange::AddressPayload>(&payload)) {
        return QStringLiteral("address:%1").arg(address->address);
    }
    if (const auto* info = std::get_if<kt::exchange::DeviceInfoPayload>(&payload)) {
        return QStringLiteral("info:") + info->text;
    }
    // A null QString compares equal to the empty text that the table gives for exchanges without a
    // payload.
    return {};
}

// The program on a pseudo-terminal with a fake observer on its exchanges.
struct Observed {
    // Registered before any action runs, so the first request is already recorded.
    Observed() { tool.frm().exchanges().addObserver(&observer); }
    // The destructor's body runs before the members go. Observer is declared after tool and is
    // therefore destroyed first; without this removal the tracker would keep a pointer to it while
    // the tool shuts down.
    ~Observed() { tool.frm().exchanges().removeObserver(&observer); }

    // Sends the request that `action` names; its frame as the instrument received it.
    QByteArray send(const QString& action) {
        // The digits after "read" are the register count: "read10" types 10 into the length box.
        // "addressRead" does not match here because the prefix must stand at the start.
        if (action.startsWith(QStringLiteral("read"))) {
            tool.type("txtDataLength", action.mid(4));
            tool.click("comDoOnce");
        } else if (action.startsWith(QStringLiteral("write0:"))) {
            // Box 4 belongs to parameter 0, the one cmdSet(0) sends. The seven characters of
            // "write0:" are cut off, so "write0:1.5" types 1.5.
            tool.window().setValueText(4, action.mid(7));
            tool.click("cmdSet(0)");
        } else if (action == QStringLiteral("addressRead")) {
            tool.click("cmdReadAdd");
        } else if (action.startsWith(QStringLiteral("addressChange:"))) {
            // The first box takes the present address and the second the new one, the text after
            // the 14 characters of "addressChange:". With 5 there, the frame begins 01 06 0B 00 00
            // 05.
            tool.type("txtSetID(0)", QStringLiteral("1"));
            tool.type("txtSetID(1)", action.mid(14));
            tool.click("cmdChangeID");
        } else {
            // Aborts at once, so a misspelt action in a table row doesn't show up as a missing
            // frame.
            qFatal("unknown action %s", qPrintable(action));
        }
        return tool.nextFrame();
    }
    bool ended(std::size_t count) {
        // Waits with the event loop running, which the program needs to receive bytes and run its
        // timers. The count is a total since construction, so a second exchange is awaited with
        // ended(2). Gives false after three seconds.
        return QTest::qWaitFor([&] { return observer.ends.size() >= count; }, 3000);
    }

    ToolOnPty tool;
    FakeObserver observer;
};

// Ten registers from station `station`, register k holding k * 100, register 4 `fourth`.
QByteArray tenRegisters(int fourth, char station = 0x01) {
    // Function 3 and a byte count of 0x14, which is 20: ten registers of two bytes each. The
    // station byte goes in front of them.
    QByteArray body = QByteArray::fromHex("0314");
    body.prepend(station);
    for (int k = 0; k < 10; ++k) {
        const int value = k == 4 ? fourth : k * 100;
        // High byte first, as Modbus sends registers: 150 becomes 00 96, and 65385 becomes FF 69.
        body.append(static_cast<char>(value >> 8)).append(static_cast<char>(value & 0xFF));
    }
    return withCrc(body);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. Each run builds its own Observed, so no exchange or pending check
// carries over to the next row.
class TestExchangeFacts : public QObject {
    Q_OBJECT

private slots:
    void howEachExchangeEnds_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("echo");        // the reply starts with the request's frame
        QTest::addColumn<QByteArray>("reply"); // written at once (after the echo)
        QTest::addColumn<int>("laterMs");      // then, after this long,
        QTest::addColumn<QByteArray>("rest");  // this is written
        QTest::addColumn<bool>("nextRequest"); // a second read follows after laterMs
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<EndCause>("cause");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("exceptionCode"); // -1 for none
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("leastMs"); // the round trip is at least this

        // One register holding 0x0064, which is 100; row 0 has two decimals, so the program shows
        // 1.00. With its CRC the reply is seven bytes, enough to be handled on arrival.
        const QByteArray one = withCrc(fromHex("01 03 02 00 64"));
        QTest::newRow("ok") << "read1" << false << one << 0 << QByteArray() << false << Outcome::Ok
                            << EndCause::Handled << one << -1 << "rows:1.00" << 0;
        // The expected texts show that scaling differs by row: register 1 holds 100 and reads
        // 1.00, register 2 holds 200 and stays 200, and register 8 holds 800 and reads 0.0800.
        QTest::newRow("ok, ten registers")
            << "read10" << false << tenRegisters(150) << 0 << QByteArray() << false << Outcome::Ok
            << EndCause::Handled << tenRegisters(150) << -1
            << "rows:0.00|1.00|200|3.00|1.50|5.00|600|7.00|0.0800|900" << 0;
        // Full length but with a CRC that doesn't match, so the exchange ends on arrival and not
        // at the end of the window.
        const QByteArray badCrc = fromHex("01 03 02 00 64 B9 AE");
        QTest::newRow("crc-error")
            << "read1" << false << badCrc << 0 << QByteArray() << false << Outcome::CrcError
            << EndCause::Handled << badCrc << -1 << "" << 0;
        // The CRC is right here and in the wrong-function reply below, so only the header byte in
        // question can decide the outcome.
        const QByteArray otherStation = withCrc(fromHex("02 03 02 00 64"));
        QTest::newRow("wrong-station")
            << "read1" << false << otherStation << 0 << QByteArray() << false
            << Outcome::WrongStation << EndCause::Handled << otherStation << -1 << "" << 0;
        const QByteArray otherFunction = withCrc(fromHex("01 04 02 00 64"));
        QTest::newRow("wrong-function")
            << "read1" << false << otherFunction << 0 << QByteArray() << false
            << Outcome::WrongFunction << EndCause::Handled << otherFunction << -1 << "" << 0;
        // Five bytes stay below the read's threshold of seven: classified when the window ends.
        const QByteArray exception = withCrc(fromHex("01 83 02"));
        // 0x83 is function 3 with the top bit set, which marks a Modbus exception; the 2 after it
        // is the exception code. The least time of 100 ms shows that the ending waited for the
        // window.
        QTest::newRow("exception below the threshold")
            << "read1" << false << exception << 0 << QByteArray() << false << Outcome::Exception
            << EndCause::ReplyWindow << exception << 2 << "" << 100;
        // The first four of seven bytes, with nothing after them. They are kept and reported when
        // the window ends.
        const QByteArray part = fromHex("01 03 02 00");
        QTest::newRow("short") << "read1" << false << part << 0 << QByteArray() << false
                               << Outcome::Short << EndCause::ReplyWindow << part << -1 << ""
                               << 100;
        QTest::newRow("no reply: the window passed")
            << "read1" << false << QByteArray() << 0 << QByteArray() << false << Outcome::NoReply
            << EndCause::ReplyWindow << QByteArray() << -1 << "" << 100;
        // A command clicked meanwhile waits until the window has passed.
        QTest::newRow("no reply: the next command waited for the window")
            << "read1" << false << QByteArray() << 40 << QByteArray() << true << Outcome::NoReply
            << EndCause::ReplyWindow << QByteArray() << -1 << "" << 100;
        // The write's echo is taken at six bytes; its last two come later, below the threshold,
        // and complete it at the window's end.
        QTest::newRow("write echo at threshold 6, the rest later")
            << "write0:1.5" << true << QByteArray() << 40 << QByteArray("echo-rest") << false
            << Outcome::Ok << EndCause::ReplyWindow << QByteArray("echo") << -1 << "address:1"
            << 100;
        // The address read accepts an answer from whichever station replies. Both the station byte
        // and the register hold 5.
        const QByteArray fromFive = withCrc(fromHex("05 03 02 00 05"));
        QTest::newRow("address read answered by station 5")
            << "addressRead" << false << fromFive << 0 << QByteArray() << false << Outcome::Ok
            << EndCause::Handled << fromFive << -1 << "address:5" << 0;
    }
    void howEachExchangeEnds() {
        QFETCH(QString, action);
        QFETCH(bool, echo);
        QFETCH(QByteArray, reply);
        QFETCH(int, laterMs);
        QFETCH(QByteArray, rest);
        QFETCH(bool, nextRequest);
        QFETCH(Outcome, outcome);
        QFETCH(EndCause, cause);
        QFETCH(QByteArray, received);
        QFETCH(int, exceptionCode);
        QFETCH(QString, payload);
        QFETCH(int, leastMs);

        Observed observed;
        const QByteArray frame = observed.send(action);
        // Station, function, two 16-bit fields and the CRC make eight bytes. The echo steps below
        // split the frame at six and rely on this length.
        QCOMPARE(frame.size(), 8);
        QCOMPARE(observed.observer.sent.size(), std::size_t{1});
        if (echo) {
            // Only the first six bytes, the threshold for a write; the two CRC bytes are held back
            // until after the wait.
            observed.tool.instrument->write(frame.left(6));
        }
        if (!reply.isEmpty()) {
            observed.tool.instrument->write(reply);
        }
        if (laterMs > 0) {
            QTest::qWait(laterMs);
            // The table can't hold the echo itself, because the frame is known only once it has
            // been sent. The marker "echo-rest" here and "echo" in the received column are
            // replaced by parts of the real frame.
            if (rest == "echo-rest") {
                observed.tool.instrument->write(frame.mid(6));
            }
            if (nextRequest) {
                // This adds a second request, and perhaps later a second ending. The checks below
                // therefore use the front of each list, which stays with the first exchange.
                observed.send(QStringLiteral("read1"));
            }
        }
        QVERIFY(observed.ended(1));
        const kt::exchange::Ended& ended = observed.observer.ends.front();
        QCOMPARE(ended.request.frame, observed.observer.sent.front().frame);
        // Compares the recorded frame with the bytes that came out at the instrument's end, so the
        // reported facts are tied to the wire and not just to each other.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(ended.request.frame.data()), 8), frame);
        QCOMPARE(ended.outcome, outcome);
        QCOMPARE(ended.cause, cause);
        QCOMPARE(toHex(ended.received), toHex(received == "echo" ? frame : received));
        // Checked before the code is read: an empty optional must not be dereferenced, and a row
        // with -1 demands that it is empty.
        QCOMPARE(ended.exceptionCode.has_value(), exceptionCode >= 0);
        if (exceptionCode >= 0) {
            QCOMPARE(int(*ended.exceptionCode), exceptionCode);
        }
        QCOMPARE(describe(ended.payload), payload);
        // Loose bounds: what the test waited, and well within a second more.
        QVERIFY2(ended.roundTripMs >= leastMs - 1 && ended.roundTripMs < leastMs + 1500,
                 qPrintable(QString::number(ended.roundTripMs)));
        // The ending also names the connection it ran on: the device path, the line rate and the
        // port number in use when the request went out.
        QCOMPARE(ended.request.device, observed.tool.instrument->slavePath());
        QCOMPARE(ended.request.baud, 9600);
        QCOMPARE(ended.request.comNumber, 1);
    }

    void aWriteIsCheckedByTheNextReadOfItsRow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("readBack");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("the same value") << "1.5" << 150 << 150 << true;
        // A value that differs by one still produces a check, but one that isn't confirmed.
        QTest::newRow("another value") << "1.5" << 151 << 150 << false;
        // A negative value goes out as 65535 less its magnitude in hundredths: -1.5 gives 65535 -
        // 150 = 65385. That is one below the two's complement form, 65386.
        QTest::newRow("a negative value") << "-1.5" << 65385 << 65385 << true;
        QTest::newRow("decimals typed") << "1.50" << 150 << 150 << true;
    }
    void aWriteIsCheckedByTheNextReadOfItsRow() {
        QFETCH(QString, typed);
        QFETCH(int, readBack);
        QFETCH(int, sent);
        QFETCH(bool, confirmed);
        Observed observed;
        const QByteArray write = observed.send(QStringLiteral("write0:") + typed);
        observed.tool.instrument->write(write);
        QVERIFY(observed.ended(1));
        QCOMPARE(observed.observer.ends[0].outcome, Outcome::Ok);
        // The text is kept as the operator typed it, so "1.50" stays distinct from "1.5" although
        // both send 150.
        QCOMPARE(observed.observer.ends[0].request.typedText, typed);
        // The echo ends the write as Ok but confirms nothing; that takes a later read of the row.
        QVERIFY(observed.observer.checks.empty());

        // Ten registers from row 0 include row 4, where parameter 0 is read back.
        observed.send(QStringLiteral("read10"));
        observed.tool.instrument->write(tenRegisters(readBack));
        QVERIFY(observed.ended(2));
        QCOMPARE(observed.observer.checks.size(), std::size_t{1});
        const kt::exchange::Confirmation& check = observed.observer.checks[0];
        QCOMPARE(check.purpose, kt::exchange::Purpose::Write);
        // The check refers to both exchanges by id: the write that is being judged and the read
        // that judged it.
        QCOMPARE(check.writeId, observed.observer.sent[0].id);
        QCOMPARE(check.checkedById, observed.observer.sent[1].id);
        QCOMPARE(check.parameter, 0);
        QCOMPARE(check.row, 4);
        QCOMPARE(int(check.sent), sent);
        QCOMPARE(int(check.readBack), readBack);
        QCOMPARE(check.confirmed, confirmed);
    }

    void anAddressChangeIsConfirmedByAReplyFromTheNewAddress() {
        Observed observed;
        const QByteArray change = observed.send(QStringLiteral("addressChange:5"));
        QCOMPARE(toHex(change.left(6)), QStringLiteral("01 06 0B 00 00 05"));
        // The echo still comes from the old address, 1. It ends the exchange and leaves the change
        // waiting for a reply from station 5.
        observed.tool.instrument->write(change);
        QVERIFY(observed.ended(1));

        // A reply from the old address checks nothing.
        observed.tool.type("txtStationID", QStringLiteral("1"));
        observed.send(QStringLiteral("read1"));
        observed.tool.instrument->write(withCrc(fromHex("01 03 02 00 64")));
        QVERIFY(observed.ended(2));
        QVERIFY(observed.observer.checks.empty());

        // Set by hand, so the next read is addressed to station 5 whatever the box held before.
        observed.tool.type("txtStationID", QStringLiteral("5"));
        observed.send(QStringLiteral("read1"));
        observed.tool.instrument->write(withCrc(fromHex("05 03 02 00 64")));
        QVERIFY(observed.ended(3));
        QCOMPARE(observed.observer.ends[2].outcome, Outcome::Ok);
        // The change was still pending after the read from station 1, and this reply settles it
        // once.
        QCOMPARE(observed.observer.checks.size(), std::size_t{1});
        const kt::exchange::Confirmation& check = observed.observer.checks[0];
        QCOMPARE(check.purpose, kt::exchange::Purpose::AddressChange);
        QCOMPARE(check.writeId, observed.observer.sent[0].id);
        QCOMPARE(check.checkedById, observed.observer.sent[2].id);
        // For an address change, both values are addresses: the one asked for and the one that
        // answered.
        QCOMPARE(int(check.sent), 5);
        QCOMPARE(int(check.readBack), 5);
        QVERIFY(check.confirmed);
    }
};

// The test types and clicks in real windows, so it needs a main with a GUI application.
QTEST_MAIN(TestExchangeFacts)
#include "tst_exchange_facts.moc"
