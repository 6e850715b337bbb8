// kt4400r-tool --find, the real program against the virtual instrument on a pseudo-terminal.

#include "headless_run.h"
#include "sim_process.h"

#include <QTest>

// Runs the command as a separate process and checks the three things a script would see: standard
// output, standard error and the exit code. One table starts a virtual instrument for each row and
// searches for it, with code 0 when an instrument is found and 1 when none is. The other needs no
// instrument, since a bad device or option ends the run with code 2.
class TstFindCommand : public QObject {
    Q_OBJECT

private slots:
    void printsWhatItFinds_data();
    void printsWhatItFinds();
    void failsOnOneLine_data();
    void failsOnOneLine();
};

namespace {

// The scan at each baud rate takes its time; a minute is far more than any case needs.
constexpr int kRunLimitMs = 60000;

// QStringLiteral is resolved at compile time, so KT4400R_TOOL_PATH has to be defined as a quoted
// string.
HeadlessRun runTool(const QStringList& arguments) {
    return runHeadless(QStringLiteral(KT4400R_TOOL_PATH), arguments, kRunLimitMs);
}

} // namespace

void TstFindCommand::printsWhatItFinds_data() {
    QTest::addColumn<QStringList>("sim");
    QTest::addColumn<QStringList>("find"); // after --find DEVICE
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("said"); // on stderr; nothing when empty

    // No rate is given to the search, so it has to reach 4800 by itself.
    QTest::newRow("quick, 4800") << QStringList{"--baud", "4800", "--address", "9"} << QStringList{}
                                 << 0 << "9 4800 KT4400R-V21\n"
                                 << "";
    QTest::newRow("quick, 38400 only")
        << QStringList{"--baud", "38400", "--address", "200"} << QStringList{"--baud", "38400"} << 0
        << "200 38400 KT4400R-V21\n"
        << "";
    // A scan asks station by station, so instruments sharing a line are told apart and printed in
    // ascending order.
    QTest::newRow("scan of three")
        << QStringList{"--stations", "1,7,33"}
        << QStringList{"--baud", "9600", "--stations", "1-40"} << 0
        << "1 9600 KT4400R-001\n7 9600 KT4400R-007\n33 9600 KT4400R-033\n"
        << "";
    QTest::newRow("nothing at the rates asked")
        << QStringList{"--baud", "2400"} << QStringList{"--baud", "9600,19200"} << 1 << ""
        << "";
    QTest::newRow("nothing in the range")
        << QStringList{"--address", "50"} << QStringList{"--baud", "9600", "--stations", "1-10"}
        << 1 << ""
        << "";
    // Both answer the same address read and no single instrument can be named: the output stays
    // empty, the code is 1 and the reason goes to stderr.
    QTest::newRow("quick, two at once")
        << QStringList{"--stations", "1,7"} << QStringList{"--baud", "9600"} << 1 << ""
        << "several instruments answered at once at 9600 baud";
}

void TstFindCommand::printsWhatItFinds() {
    QFETCH(QStringList, sim);
    QFETCH(QStringList, find);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, said);
    SimProcess instrument;
    QVERIFY2(instrument.start(sim), qPrintable(instrument.failure()));

    const HeadlessRun run = runTool(QStringList{"--find", instrument.linkPath()} + find);
    QCOMPARE(run.out, out);
    if (said.isEmpty()) {
        QCOMPARE(run.err, QString());
    } else {
        // One newline means one line of explanation, whatever else that line says.
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }
    QCOMPARE(run.code, code);
}

void TstFindCommand::failsOnOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("no such device") << QStringList{"--find", "/dev/kt4400r-no-such-port"}
                                    << "cannot open /dev/kt4400r-no-such-port";
    // The path exists but is no terminal; the row asks just that the message name it.
    QTest::newRow("not a serial device") << QStringList{"--find", "/dev/null"} << "/dev/null";
    // The device would fail as well, yet the one line must speak of the option.
    QTest::newRow("baud not offered")
        << QStringList{"--find", "/dev/null", "--baud", "1200"} << "--baud";
    QTest::newRow("stations out of range")
        << QStringList{"--find", "/dev/null", "--stations", "0-300"} << "--stations";
}

void TstFindCommand::failsOnOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const HeadlessRun run = runTool(arguments);
    // Code 2 keeps a search that could not run apart from one that found nothing, which gives 1.
    QCOMPARE(run.code, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TstFindCommand)
#include "tst_find_command.moc"
