// kt4400r-sim as a program: its options, its link, its log and how it stops.

#include "frame_hex.h"
#include "line_client.h"
#include "sim_process.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

// Tests that need a serving simulator start a SimProcess with its own temporary link, while those
// expecting the program to end by itself use runSimToExit and look at its exit code and output.
class TstSimCli : public QObject {
    Q_OBJECT

private slots:
    void announcesLinkedPseudoTerminal();
    void replacesStaleLink();
    void stopsOnSignal_data();
    void stopsOnSignal();
    void rejectsBadOptions_data();
    void rejectsBadOptions();
    void printsHelp();
    void answersAtConfiguredAddress_data();
    void answersAtConfiguredAddress();
    void reportsConfiguredInfo_data();
    void reportsConfiguredInfo();
    void logsTraffic();
};

void TstSimCli::announcesLinkedPseudoTerminal() {
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    // The path is escaped because characters such as a dot have a meaning in a pattern. The
    // captured device must equal the link's target, so the announcement and the link have to name
    // the same terminal.
    const QRegularExpression line(
        QStringLiteral("^kt4400r-sim: serving on %1 \\((/dev/pts/\\d+)\\)$")
            .arg(QRegularExpression::escape(sim.linkPath())));
    const QRegularExpressionMatch match = line.match(sim.announcement());
    QVERIFY2(match.hasMatch(), qPrintable(sim.announcement()));
    QCOMPARE(QFileInfo(sim.linkPath()).symLinkTarget(), match.captured(1));
}

void TstSimCli::replacesStaleLink() {
    SimProcess sim;
    // The dangling link has to exist before the start, as an earlier run might have left it; the
    // simulator must replace it instead of giving up.
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/pts"), sim.linkPath()));
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    QVERIFY(QFileInfo(sim.linkPath()).symLinkTarget().startsWith(QStringLiteral("/dev/pts/")));
}

void TstSimCli::stopsOnSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TstSimCli::stopsOnSignal() {
    QFETCH(int, signal);
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    {
        // The tool having had the port open must not keep the sim from stopping.
        LineClient line(sim.linkPath());
        QVERIFY2(line.isOpen(), qPrintable(line.error()));
    }
    // The signal goes straight to the process, so the row's own signal is tested and not just the
    // one terminate() sends.
    QCOMPARE(::kill(static_cast<pid_t>(sim.process().processId()), signal), 0);
    QVERIFY(sim.process().waitForFinished(5000));
    // A normal exit shows that the program handled the signal; dying from it would be reported as
    // a crash.
    QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.process().exitCode(), 0);
    // isSymLink() is true even for a link whose target has gone, so a link left behind would be
    // noticed.
    QVERIFY(!QFileInfo(sim.linkPath()).isSymLink());
}

void TstSimCli::rejectsBadOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    // 0 and 251 lie just outside the usable addresses, 250 being served in a later test; "1x"
    // checks that trailing characters are not ignored.
    const QList<QStringList> rows{
        {"--address", "0"},
        {"--address", "251"},
        {"--address", "1x"},
        {"--baud", "9601"},
        {"--info"},
        {"--frobnicate"},
        {"--link", ""},
        {"--device", "/dev/null"},                      // --link is given as well
        {"--sensor-error", "1:0.5,0,0,0"},              // without --chamber
        {"--reversed-correction", "1"},                 // without --chamber
        {"--chamber", "--sensor-error", "2:0.5,0,0,0"}, // station 2 is not on the line
        {"--chamber", "--reversed-correction", "2"},
        {"--chamber", "--sensor-error", "1:0.5,0,0"},
        {"--chamber", "--sensor-error", "1:0.5,0,0.5,0"}, // illuminance in whole Lux
        {"--chamber", "--sensor-error", "1:0.001,0,0,0"},
        {"--chamber", "--sensor-error", "0.5,0,0,0"},
        {"--chamber", "--sensor-error"},
    };
    for (const QStringList& row : rows) {
        QTest::newRow(qPrintable(row.join(' '))) << row;
    }
}

void TstSimCli::rejectsBadOptions() {
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("kt4400r"));
    // A usable link comes first, so the fault lies in the row's own arguments, and the last check
    // can show that nothing was created at that path.
    const SimExit exit = runSimToExit(QStringList{QStringLiteral("--link"), link} + arguments);
    // A hang or a crash comes back as -1 and so cannot pass for a refusal.
    QCOMPARE(exit.code, 2);
    QVERIFY(exit.err.startsWith(QStringLiteral("kt4400r-sim: ")));
    QVERIFY(!QFileInfo(link).isSymLink());
}

void TstSimCli::printsHelp() {
    const SimExit exit = runSimToExit({QStringLiteral("--help")});
    // Asking for help is a success, and the text is expected on standard output, not among the
    // errors.
    QCOMPARE(exit.code, 0);
    for (const char* option :
         {"--address", "--info", "--baud", "--pace", "--link", "--device", "--chamber",
          "--sensor-error", "--reversed-correction", "-v", "--help"}) {
        QVERIFY2(exit.out.contains(QLatin1String(option)), option);
    }
}

void TstSimCli::answersAtConfiguredAddress_data() {
    QTest::addColumn<int>("address");
    // 17 is an ordinary address, 11 in hex. 250 is FA itself, the address any station answers
    // reads at, so there both meanings meet.
    QTest::newRow("--address 17") << 17;
    QTest::newRow("--address 250") << 250;
}

void TstSimCli::answersAtConfiguredAddress() {
    QFETCH(int, address);
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--address"), QString::number(address)}),
             qPrintable(sim.failure()));
    LineClient line(sim.linkPath());
    QVERIFY2(line.isOpen(), qPrintable(line.error()));
    const char own = static_cast<char>(address);

    // The request does not name the configured address, yet the reply must carry it. Eight
    // characters cover three bytes, "11 03 02" for address 17.
    QVERIFY(line.send(withCrc(fromHex("FA 03 00 00 00 01"))));
    QCOMPARE(bodyIfCrcGood(line.receive(7)).first(8), toHex(own + fromHex("03 02")));
    const QByteArray infoRequest = fromHex("26 00 00 00 00");
    // Station 1 is asked first and must stay silent; its reply would otherwise come first and
    // start with 01. The awaited 16 bytes are 3 of header, 11 of text and 2 of CRC.
    QVERIFY(line.send(withCrc('\x01' + infoRequest) + withCrc(own + infoRequest)));
    QCOMPARE(bodyIfCrcGood(line.receive(16)).first(8), toHex(own + fromHex("26 0B")));
}

void TstSimCli::reportsConfiguredInfo_data() {
    QTest::addColumn<QString>("info");
    QTest::addColumn<QByteArray>("reported");
    // The reply has room for 11 characters: this text of 8 is filled up with three spaces, and the
    // next one, of 16, is cut after K.
    QTest::newRow("KT-BENCH") << "KT-BENCH" << QByteArray("KT-BENCH   ");
    QTest::newRow("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKLMNOP" << QByteArray("ABCDEFGHIJK");
}

void TstSimCli::reportsConfiguredInfo() {
    QFETCH(QString, info);
    QFETCH(QByteArray, reported);
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--info"), info}), qPrintable(sim.failure()));
    LineClient line(sim.linkPath());
    QVERIFY2(line.isOpen(), qPrintable(line.error()));

    QVERIFY(line.send(withCrc(fromHex("01 26 00 00 00 00"))));
    QCOMPARE(bodyIfCrcGood(line.receive(16)), toHex(fromHex("01 26 0B") + reported));
}

void TstSimCli::logsTraffic() {
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("-v")}), qPrintable(sim.failure()));
    LineClient line(sim.linkPath());
    QVERIFY2(line.isOpen(), qPrintable(line.error()));

    // The leading FF is noise that must be logged as discarded, apart from the request behind it.
    // The 25 bytes of the reply are 3 of header, 20 for ten registers and 2 of CRC.
    QVERIFY(line.send(fromHex("FF 01 03 00 00 00 0A C5 CD")));
    const QByteArray reply = line.receive(25);
    QCOMPARE(reply.size(), 25);

    QProcess& process = sim.process();
    // start() read the announcement from standard output; the log is on standard error, and
    // canReadLine() and readLine() follow the selected channel.
    process.setReadChannel(QProcess::StandardError);
    QStringList lines;
    const QDeadlineTimer deadline(5000);
    // One chunk may hold several lines or part of one, so complete lines are drained before
    // waiting again, with one deadline for the whole loop.
    while (lines.size() < 3 &&
           (process.canReadLine() || process.waitForReadyRead(int(deadline.remainingTime())))) {
        while (process.canReadLine()) {
            // Dropping the last character removes the newline.
            lines << QString::fromLatin1(process.readLine()).chopped(1);
        }
    }
    const QString stamp = QStringLiteral("^(\\d+\\.\\d{6}) ");
    // The measured values differ between runs, so the tx line is built from the reply that really
    // arrived.
    const QStringList expected{stamp + "discard FF$", stamp + "rx 01 03 00 00 00 0A C5 CD$",
                               stamp + "tx " + QRegularExpression::escape(toHex(reply)) + "$"};
    // Checking the count first keeps the loop within `expected` and makes a surplus line fail.
    QCOMPARE(lines.size(), expected.size());
    double previous = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = QRegularExpression(expected[i]).match(lines[i]);
        QVERIFY2(match.hasMatch(), qPrintable(lines[i]));
        // Equal stamps are accepted, since two events can fall into the same microsecond.
        QVERIFY2(match.captured(1).toDouble() >= previous, "time stamps run forward");
        previous = match.captured(1).toDouble();
    }
}

QTEST_GUILESS_MAIN(TstSimCli)
#include "tst_sim_cli.moc"
