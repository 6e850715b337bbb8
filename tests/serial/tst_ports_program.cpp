// kt4400r-ports as ./run calls it: the plan for the virtual instrument and the list of ports in
// use. The system's own ports differ from machine to machine, so each row is one whose answer
// does not depend on them: a fake by-id folder shows an adapter, and overrides fill COM1.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QStringList lines;
};

Run runPorts(const QStringList& arguments, const QStringList& environment = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KT4400R_PORTS_PATH), arguments);
    if (!process.waitForFinished(10000)) {
        return {};
    }
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
}

} // namespace

class TestPortsProgram : public QObject {
    Q_OBJECT

private slots:
    void plansTheVirtualInstrumentAroundAnAdapter() {
        QTemporaryDir byId;
        QVERIFY(byId.isValid());
        QFile adapter(byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00")));
        QVERIFY(adapter.open(QIODevice::WriteOnly));

        QCOMPARE(runPorts({"plan", "--by-id", byId.path()}).lines, QStringList{"0"});
        QCOMPARE(runPorts({"plan", "--hardware"}).lines, QStringList{"0"});
        // With every number taken by an override there is no room after the real ports.
        QStringList everyNumber;
        for (int n = 1; n <= 25; ++n) {
            everyNumber << QStringLiteral("KT4400R_COM%1=/tmp/kt4400r-port-%1").arg(n);
        }
        QCOMPARE(runPorts({"plan", "--sim", "--by-id", byId.path()}, everyNumber).lines,
                 QStringList{"0"});
        // Beside an adapter the virtual instrument comes after the ports in use.
        const Run beside = runPorts({"plan", "--sim", "--by-id", byId.path()},
                                    {"KT4400R_COM1=/tmp/kt4400r-port-1"});
        QCOMPARE(beside.exitCode, 0);
        QCOMPARE(beside.lines.size(), qsizetype(1));
        QVERIFY2(beside.lines[0].toInt() >= 2, qPrintable(beside.lines[0]));
    }

    void listsThePortsInUse() {
        const Run run = runPorts(
            {"list"}, {"KT4400R_COM1=/tmp/kt4400r-sim-1", "KT4400R_COM1_NAME=virtual instrument"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.lines.isEmpty());
        QCOMPARE(run.lines[0], QStringLiteral("COM1 virtual instrument"));
        for (int i = 1; i < run.lines.size(); ++i) {
            QVERIFY2(run.lines[i].startsWith(QStringLiteral("COM%1 /").arg(i + 1)),
                     qPrintable(run.lines[i]));
        }
    }

    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"open"};
        QTest::newRow("unknown option") << QStringList{"plan", "--fast"};
        QTest::newRow("by-id without a folder") << QStringList{"plan", "--by-id"};
        QTest::newRow("list with an option") << QStringList{"list", "--sim"};
    }
    void refusesWhatItDoesNotKnow() {
        QFETCH(QStringList, arguments);
        const Run run = runPorts(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.lines.isEmpty());
    }
};

QTEST_MAIN(TestPortsProgram)
#include "tst_ports_program.moc"
