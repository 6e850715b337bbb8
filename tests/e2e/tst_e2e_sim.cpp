// The program's window (offscreen) against the virtual instrument on a pseudo-terminal.
#include "sim_process.h"
#include "tool_on_pty.h"

#include <QTest>

#include <memory>

using kt::Field;

// Drives the window's boxes and buttons against a simulated instrument in a separate process, and
// judges by what the boxes then show. Each test gets a fresh pair from init(): the simulator
// first, because the tool opens the port at the simulator's link path. The click helpers wait on
// the controller's receive count, which ties a click to its reply. cleanup() also fails a test
// during which a message was shown.
class TestEndToEnd : public QObject {
    Q_OBJECT

private:
    // Declared before the tool so that it is destroyed after it; cleanup() keeps the same order,
    // and the tool never outlives its line.
    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<ToolOnPty> tool_;

    kt::MainWindow& window() { return tool_->window(); }
    QString text(const QString& box) { return tool_->text(box); }
    void type(const QString& box, const QString& value) { tool_->type(box, value); }
    void click(const QString& button) { tool_->click(button); }
    int received() const { return tool_->program->controller().RecvCount; }
    // Clicks and waits until the reply to that request has been handled.
    bool clickAndAwaitReply(const QString& button) {
        return clickAndAwaitReplyWithin(button, 3000);
    }

    // A read is held back while the receive count runs ahead of the attempts (after writes, say);
    // the operator clicks again until the attempts have caught up.
    bool readUntilAnswered() {
        // Ten clicks of up to 300 ms each bound the wait to about three seconds; a click that is
        // held back merely times out and is followed by the next.
        for (int click = 0; click < 10; ++click) {
            if (clickAndAwaitReplyWithin("comDoOnce", 300)) {
                return true;
            }
        }
        return false;
    }
    bool clickAndAwaitReplyWithin(const QString& button, int ms) {
        // The count is taken before the click, so a reply handled quickly is still seen as new.
        // qWaitFor keeps the event loop running, without which no reply would be processed.
        const int before = received();
        click(button);
        return QTest::qWaitFor([&] { return received() > before; }, ms);
    }

private slots:
    void init() {
        sim_ = std::make_unique<SimProcess>();
        // On failure the macro returns from init() at once, leaving the tool unset.
        QVERIFY2(sim_->start({QStringLiteral("--pace")}), qPrintable(sim_->failure()));
        tool_ = std::make_unique<ToolOnPty>(sim_->linkPath());
        QVERIFY(tool_->comm().portOpen());
    }
    void cleanup() {
        if (tool_) { // none when init() failed
            QVERIFY(tool_->messages.shown.isEmpty());
        }
        tool_.reset();
        sim_.reset();
    }

    void aSingleReadFillsTheTenBoxes() {
        QVERIFY(clickAndAwaitReply("comDoOnce"));
        QCOMPARE(window().text(Field::Command), QStringLiteral("01 03 00 00 00 0A C5 CD "));
        const QString state = window().text(Field::State);
        // Three characters for each of 25 bytes: 3 of header, 20 of data and 2 of CRC.
        QCOMPARE(state.size(), 75);
        // 14 is hexadecimal for 20, the data bytes of ten 16-bit registers.
        QVERIFY(state.startsWith(QStringLiteral(" 01 03 14 ")));
        const double temperature = text("txtValue(0)").toDouble();
        QVERIFY2(temperature > 15 && temperature < 35, qPrintable(text("txtValue(0)")));
        QVERIFY(
            text("txtValue(0)").contains(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d\\d$"))));
        QVERIFY(text("txtValue(1)").toDouble() > 0);
        QVERIFY(text("txtValue(2)").contains(QRegularExpression(QStringLiteral("^\\d+$"))));
        QCOMPARE(text("txtValue(4)"), QStringLiteral("0.00"));
        QCOMPARE(text("txtValue(6)"), QStringLiteral("0"));
        QCOMPARE(text("txtValue(8)"), QStringLiteral("1.0000"));
        QCOMPARE(text("txtValue(9)"), QStringLiteral("9600"));
        QCOMPARE(window().frontLamp(), kt::Lamp::Connected);
    }

    void pollingAt50msForASecondIsAnsweredEveryTime() {
        type("txtTimerSet", QStringLiteral("50"));
        click("cmdOneM");
        QTest::qWait(1000);
        click("cmdStopOnce");
        QTest::qWait(100); // the last reply
        // Both counters start at 1, hence the subtraction. A second at 50 ms allows about 20
        // ticks; the range below leaves room for late timers.
        const int attempts = window().text(Field::Counter).toInt() - 1;
        const int replies = window().text(Field::ErrCounter).toInt() - 1;
        QVERIFY2(attempts >= 15 && attempts <= 21, qPrintable(QString::number(attempts)));
        QCOMPARE(replies, attempts);
        QCOMPARE(text("txtValue(9)"), QStringLiteral("9600"));
    }

    void everyParameterWriteReadsBack() {
        const QStringList typed{"1.23", "-2.5", "-5", "3.21", "1.5"};
        const QStringList readBack{"1.23", "-2.50", "-5", "3.21", "1.5000"};
        for (int n = 0; n < 5; ++n) {
            // Button n belongs to box n + 4. The read-back shows the box's own number of decimals:
            // "-2.5" typed returns as "-2.50", "1.5" as "1.5000".
            type(QStringLiteral("txtValue(%1)").arg(n + 4), typed[n]);
            // Set to 0 first, so that the 1 expected after the click can come only from the echo.
            type("txtSetID(0)", QStringLiteral("0"));
            QVERIFY(clickAndAwaitReply(QStringLiteral("cmdSet(%1)").arg(n)));
            // The echo of the write fills the two station boxes.
            QCOMPARE(text("txtSetID(0)"), QStringLiteral("1"));
            QCOMPARE(text("txtStationID"), QStringLiteral("1"));
        }
        // Emptied so that the comparison below cannot succeed on text left from typing.
        for (int k = 4; k < 9; ++k) {
            type(QStringLiteral("txtValue(%1)").arg(k), QString());
        }
        // The five write replies have moved the receive count ahead, so one click may not be
        // enough.
        QVERIFY(readUntilAnswered());
        for (int n = 0; n < 5; ++n) {
            QCOMPARE(text(QStringLiteral("txtValue(%1)").arg(n + 4)), readBack[n]);
        }
    }

    void anAddressReadAndChangeMoveTheStation() {
        // Both station boxes hold a wrong address; the request still goes out to FA, and its reply
        // puts them right.
        type("txtSetID(0)", QStringLiteral("0"));
        type("txtStationID", QStringLiteral("0"));
        QVERIFY(clickAndAwaitReply("cmdReadAdd"));
        QCOMPARE(window().text(Field::Command), QStringLiteral("FA 03 00 00 00 01 91 81 "));
        QCOMPARE(text("txtSetID(0)"), QStringLiteral("1"));
        QCOMPARE(text("txtStationID"), QStringLiteral("1"));

        type("txtSetID(1)", QStringLiteral("7"));
        QVERIFY(clickAndAwaitReply("cmdChangeID"));
        QCOMPARE(text("txtSetID(0)"), QStringLiteral("7"));
        QCOMPARE(text("txtStationID"), QStringLiteral("7"));

        // A full read proves the change on both sides: the tool now addresses station 7, and the
        // reply begins with 07.
        QVERIFY(readUntilAnswered());
        QVERIFY(window().text(Field::State).startsWith(QStringLiteral(" 07 03 14 ")));
        QCOMPARE(text("txtValue(9)"), QStringLiteral("9600"));
    }

    void theDeviceInformationAppears() {
        // Unlike the register reads, this reply carries text, which lands in the type box.
        QVERIFY(clickAndAwaitReply("Command2"));
        QCOMPARE(text("TXTtype"), QStringLiteral("KT4400R-V21"));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e_sim.moc"
