// Whatever the operator types into a box that feeds a frame gives a message, a refusal, or the
// frame the rules define; never a byte outside its range.
#include "core/messages.h"
#include "frame_checks.h"
#include "tool_on_pty.h"

using kt::Field;
namespace msg = kt::messages;

namespace {

// `numeric` says whether the text reads as a number at all, not whether the number is usable:
// 1e309 is numeric although it overflows a double.
struct Input {
    const char* name;
    QString text;
    bool numeric;
};

// The texts that are not numeric include near misses that a looser parser would take, such as a
// hex prefix, a decimal comma or digits outside ASCII. The numeric ones are a signed zero and two
// values too large for a double.
QList<Input> hostileInputs() {
    return {
        {"empty", QString(), false},
        {"blanks", QStringLiteral("   "), false},
        {"plus alone", QStringLiteral("+"), false},
        {"minus alone", QStringLiteral("-"), false},
        {"1e", QStringLiteral("1e"), false},
        {"0x10", QStringLiteral("0x10"), false},
        {"1,0", QStringLiteral("1,0"), false},
        {"full-width digits", QStringLiteral("１０"), false},
        {"control characters", QStringLiteral("\x01\x1b[2J"), false},
        {"minus zero", QStringLiteral("-0"), true},
        {"1e309", QStringLiteral("1e309"), true},
        {"10000 digits", QString(10000, u'7'), true},
    };
}

// What one box's command makes of an input: a message, or bytes 0 to 5 of the frame sent.
struct Box {
    const char* name;
    const char* command;
    QString notNumeric;
    QString minusZero; // message, or frame body in hex
    QString infinite;  // the same, for 1e309 and 10000 digits
};

// The untouched boxes supply the rest of each frame: station 1, function 3, start 0, count 10.
// Station, function and start fall back to 0 when the number is too large, while a count,
// parameter, target address or interval is refused. cmdSet(n) takes its number from txtValue(4 +
// n) and sends 0A00 + n in bytes 2 and 3, so cmdSet(2) gives 01 06 0A 02.
QList<Box> framingBoxes() {
    return {
        {"txtStationID", "comDoOnce", msg::kBadStation, "00030000000A", "00030000000A"},
        {"txtFunID", "comDoOnce", msg::kBadFunction, "01000000000A", "01000000000A"},
        {"txtStartID", "comDoOnce", msg::kBadStart, "01030000000A", "01030000000A"},
        {"txtDataLength", "comDoOnce", msg::kBadDataLength, "010300000000", msg::kDataLengthRange},
        {"txtValue(4)", "cmdSet(0)", msg::kBadParameter, "01060A000000", msg::kParameterOutOfRange},
        {"txtValue(6)", "cmdSet(2)", msg::kBadParameter, "01060A020000", msg::kParameterOutOfRange},
        {"txtValue(8)", "cmdSet(4)", msg::kBadParameter, "01060A040000", msg::kParameterOutOfRange},
        {"txtSetID(0)", "cmdChangeID", msg::kBadPresentAddress, msg::kAddressZero,
         msg::kAddressZero},
        {"txtSetID(1)", "cmdChangeID", msg::kBadTargetAddress, msg::kAddressZero,
         msg::kAddressAbove250},
        {"txtTimerSet", "cmdOneM", msg::kIntervalNotNumeric, msg::kIntervalRange,
         msg::kIntervalRange},
    };
}

// Tells a frame body from a message in the `expected` column. fromHex skips other characters, so a
// twelve-character message containing any non-hex character yields fewer than six bytes.
bool isHex(const QString& text) {
    return !text.isEmpty() && text.size() == 12 && QByteArray::fromHex(text.toLatin1()).size() == 6;
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

private slots:
    void everyBoxThatFeedsAFrame_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Ten boxes times twelve inputs give 120 rows; the tag joins both names, which keeps it
        // unique.
        for (const Box& box : framingBoxes()) {
            for (const Input& input : hostileInputs()) {
                // The expectation depends on the kind of input, not on its exact text: 1e309 and
                // 10000 digits share one column. For txtStationID, "-0" selects 00030000000A and
                // "1e" selects kBadStation.
                const QString expected = !input.numeric                      ? box.notNumeric
                                         : input.text == QLatin1String("-0") ? box.minusZero
                                                                             : box.infinite;
                QTest::addRow("%s %s", box.name, input.name)
                    << QString::fromLatin1(box.name) << QString::fromLatin1(box.command)
                    << input.text << expected;
            }
        }
        // The device information read and the parameter write take the station as a byte.
        QTest::newRow("station for the device information, minus zero") << "txtStationID"
                                                                        << "Command2"
                                                                        << "-0"
                                                                        << "002600000005";
        // The same text in the same box is sent as station 0 by comDoOnce but is refused here, so
        // the two commands must not share one conversion.
        QTest::newRow("station for the device information, 1e309")
            << "txtStationID"
            << "Command2"
            << "1e309" << msg::kStationOutOfRange;
        QTest::newRow("station for the device information, control characters")
            << "txtStationID"
            << "Command2"
            << "\x07" << msg::kBadStation;
        QTest::newRow("station for a write, 10000 digits")
            << "txtStationID"
            << "cmdSet(1)" << QString(10000, u'9') << msg::kStationOutOfRange;
    }
    void everyBoxThatFeedsAFrame() {
        QFETCH(QString, box);
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // A new tool for each row means that no earlier message, frame or typed text can affect
        // the result.
        ToolOnPty tool;
        tool.type(box, typed);
        tool.click(command);
        // A refusal has two halves: exactly one message, and no byte on the line. Showing the
        // message and sending anyway would fail.
        if (!isHex(expected)) {
            QCOMPARE(tool.messages.texts(), QStringList{expected});
            QVERIFY(tool.nothingSent());
            return;
        }
        QVERIFY(tool.messages.shown.isEmpty());
        const QByteArray frame = tool.nextFrame();
        QVERIFY(crcHolds(frame));
        // Six bytes are compared because the CRC after them has been checked by crcHolds. The hex
        // is raised to upper case to match the table.
        QCOMPARE(frame.left(6).toHex().toUpper(), expected.toLatin1());
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
