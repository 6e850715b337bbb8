// kt4400r-tool's help, version and a mistaken command line, run with no display at all and no
// platform chosen, as from a script or over ssh.

#include "headless_run.h"

#include <QTest>

// Runs the built tool as a separate process, once per row, and checks its exit code and both
// output streams. A row gives the arguments, the code and one text each for stdout and stderr. An
// empty text means that the stream must be empty, any other that the stream must contain it, so
// long output such as the help is checked by a fragment.
class TstToolCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void TstToolCommandLine::answersWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // what stdout holds
    QTest::addColumn<QString>("err"); // what stderr holds

    const QString version = QStringLiteral("kt4400r-tool " KT4400R_VERSION "\n");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    // The three spellings share one row body; the name of one option in the output stands for the
    // whole help.
    for (const char* help : {"--help", "-h", "--help-all"}) {
        QTest::addRow("%s", help) << QStringList{QString::fromLatin1(help)} << 0
                                  << "--export-record"
                                  << "";
    }
    QTest::newRow("--help names what --calibrate enters for the certificate")
        << QStringList{"--help"} << 0 << "--authoriser <NAME>"
        << "";
    QTest::newRow("unknown option") << QStringList{"--no-such-option"} << 1 << ""
                                    << "Unknown option 'no-such-option'";
    // An unknown option or language ends with code 1, while the unusable number of days below ends
    // with 2.
    QTest::newRow("unknown language") << QStringList{"--language", "de"} << 1 << ""
                                      << "--language takes en or zh_CN, not 'de'";
    // The record's messages in the language named, whatever the locale.
    QTest::newRow("English message")
        << QStringList{"--language", "en", "--prune-record", "x"} << 2 << ""
        << "--prune-record takes a number of days: x";
    QTest::newRow("Chinese message")
        << QStringList{"--language", "zh_CN", "--prune-record", "x"} << 2 << ""
        << "--prune-record 需要天数：x";
}

void TstToolCommandLine::answersWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const HeadlessRun run = runHeadless(QStringLiteral(KT4400R_TOOL_PATH), arguments, 30000);
    // A wrong code is reported with stderr, since that is where the tool says what it refused.
    QVERIFY2(run.code == code, qPrintable(run.err));
    QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
}

// A core application is enough, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TstToolCommandLine)
#include "tst_tool_command_line.moc"
