// mbpoll, a Modbus master built on libmodbus, talks to the sim: a check of our framing by an
// implementation we did not write.

#include "sim_process.h"

#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// code is -1 unless mbpoll ended by itself, so a crash or a timeout cannot pass for the 0 of
// success.
struct MbpollRun {
    int code = -1;
    QString out;
};

// `values` to write follow the device, the options go before it.
MbpollRun runMbpoll(const QString& mbpoll, const QString& line, const QStringList& options,
                    const QStringList& values = {}) {
    QProcess process;
    // Errors and output arrive in one text, so a failed check can print both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // "-0" counts registers from 0 as the frames do, "-1" polls once instead of for ever, and "-o
    // 3" waits up to 3 s for a reply.
    process.start(mbpoll, QStringList{"-m", "rtu", "-b", "9600", "-P", "none", "-a", "1", "-0",
                                      "-1", "-o", "3"} +
                              options + QStringList{line} + values);
    // A hung mbpoll is killed after 15 s. The second wait lets it end before its status and output
    // are read.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// mbpoll prints each register as "[reference]: <tab>value".
QMap<int, int> registersIn(const QString& output) {
    // QMap sorts by register number, so keys() and values() come out in register order whatever
    // the order of the lines.
    QMap<int, int> values;
    // With the multiline option ^ and $ match at each line, so mbpoll's headings and summary are
    // passed over.
    const QRegularExpression line(QStringLiteral("^\\[(\\d+)\\]:\\s+(-?\\d+)\\s*$"),
                                  QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : line.globalMatch(output)) {
        values.insert(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return values;
}

} // namespace

class TstSimMbpoll : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesRegisters_data();
    void readsAndWritesRegisters();
};

void TstSimMbpoll::readsAndWritesRegisters_data() {
    QTest::addColumn<QStringList>("simArguments");
    QTest::newRow("whole replies") << QStringList{};
    // The same exchange with the sim pacing its replies: mbpoll must still take them as whole
    // frames.
    QTest::newRow("--pace") << QStringList{QStringLiteral("--pace")};
}

void TstSimMbpoll::readsAndWritesRegisters() {
    QFETCH(QStringList, simArguments);
    const QString mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    if (mbpoll.isEmpty()) {
        // A failure and not a skip, so that a missing mbpoll does not go unnoticed.
        QFAIL("mbpoll is not installed (Debian package mbpoll); this test needs it");
    }
    SimProcess sim;
    QVERIFY2(sim.start(simArguments), qPrintable(sim.failure()));

    const MbpollRun read = runMbpoll(mbpoll, sim.linkPath(), {"-r", "0", "-c", "10"});
    QVERIFY2(read.code == 0, qPrintable(read.out));
    const QMap<int, int> all = registersIn(read.out);
    QCOMPARE(all.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Registers 0 to 3 are measurements that change with time, so just their presence is checked.
    // The rest are the four corrections at 0, the scaling factor 10000 and the baud rate 9600.
    QCOMPARE(all.values().sliced(4), (QList<int>{0, 0, 0, 0, 10000, 9600}));

    // Register 2560 is 0A00, the first correction; the value written happens to be the same
    // number.
    const MbpollRun write = runMbpoll(mbpoll, sim.linkPath(), {"-r", "2560"}, {"2560"});
    QVERIFY2(write.code == 0 && write.out.contains(QLatin1String("Written 1 references")),
             qPrintable(write.out));

    const MbpollRun readBack = runMbpoll(mbpoll, sim.linkPath(), {"-r", "4", "-c", "5"});
    QVERIFY2(readBack.code == 0, qPrintable(readBack.out));
    // The write to 2560 shows in register 4, and the neighbouring registers keep their values.
    QCOMPARE(registersIn(readBack.out).values(), (QList<int>{2560, 0, 0, 0, 10000}));
}

QTEST_GUILESS_MAIN(TstSimMbpoll)
#include "tst_sim_mbpoll.moc"
