// kt4400r-tool --traffic-log FILE, the built program itself: against kt4400r-sim on an X server
// of the test's own (Xvfb), where xdotool clicks "单次" as an operator would; and with a file
// it cannot write, offscreen.
#include "sim_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

const QString kMainTitle = QStringLiteral("KT4400R温湿度光照度水分一体式显示仪工具软件");
const QString kHeader =
    QStringLiteral("time,port,baud,station,purpose,request,reply,outcome,detail,round_trip_ms");
// "单次" in the window: its frame at (2640, 2280) twips, the button at (2880, 4200) and
// 975 x 375 in it; 15 twips a pixel.
constexpr int kReadButtonX = (2640 + 2880 + 975 / 2) / 15;
constexpr int kReadButtonY = (2280 + 4200 + 375 / 2) / 15;

// An X server on a display of its own for as long as it lives.
class OwnDisplay {
public:
    bool start() {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments(
            {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        server_.start();
        if (!server_.waitForStarted(5000) ||
            !QTest::qWaitFor([&] { return server_.canReadLine(); }, 5000)) {
            return false;
        }
        display_ = u':' + QString::fromLatin1(server_.readLine().trimmed());
        return true;
    }
    ~OwnDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(2000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }
    QString name() const { return display_; }

    // Runs xdotool on this display; its output.
    QString xdotool(const QStringList& arguments) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        run.setProcessEnvironment(env);
        run.start(QStringLiteral("xdotool"), arguments);
        run.waitForFinished(5000);
        return QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
    }

private:
    QProcess server_;
    QString display_;
};

// The built kt4400r-tool with COM1 at `device`, its settings and its record in `configDir` (so
// that nothing of other runs reopens its second window or holds its record), reporting when
// its window is shown.
class Tool {
public:
    Tool(const QString& device, const QString& configDir, const QString& display,
         const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KT4400R_COM1"), device);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
        env.insert(QStringLiteral("XDG_DATA_HOME"), configDir);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kt4400r.startup.info=true"));
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KT4400R_TOOL_PATH), arguments);
    }
    ~Tool() {
        process.kill();
        process.waitForFinished();
    }
    // Waits until the tool says its window is shown; what it wrote to stderr by then.
    std::optional<QString> shown() {
        const bool up = QTest::qWaitFor(
            [&] {
                errors += QString::fromLocal8Bit(process.readAllStandardError());
                return errors.contains(QStringLiteral("kt4400r.startup: window shown"));
            },
            10000);
        return up ? std::optional(errors) : std::nullopt;
    }
    QProcess process;
    QString errors;
};

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray all = file.readAll();
    return QString::fromUtf8(all).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void clickRead(OwnDisplay& display, const QString& window) {
    display.xdotool({"mousemove", "--window", window, QString::number(kReadButtonX),
                     QString::number(kReadButtonY), "click", "1"});
}

// A read of ten registers from the sim at 9600 baud, answered and decoded.
bool isGoodReadLine(const QString& line, const QString& port, QString* why) {
    const QStringList fields = line.split(u',');
    static const QRegularExpression isoTime(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"));
    static const QRegularExpression reply(QStringLiteral("^01 03 14( [0-9A-F]{2}){22}$"));
    *why = line;
    return fields.size() == 10 && isoTime.match(fields[0]).hasMatch() && fields[1] == port &&
           fields[2] == QStringLiteral("9600") && fields[3] == QStringLiteral("1") &&
           fields[4] == QStringLiteral("read") &&
           fields[5] == QStringLiteral("01 03 00 00 00 0A C5 CD") &&
           reply.match(fields[6]).hasMatch() && fields[7] == QStringLiteral("ok") &&
           fields[8].isEmpty() && fields[9].toDouble() >= 0 && fields[9].toDouble() < 1000;
}

// What the tests on a display share: an X server, the sim, a folder for the log.
struct DisplayedRun {
    // Empty once all is up, else what is missing.
    QString start() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            return QStringLiteral("Xvfb and xdotool are not installed (Debian packages xvfb, "
                                  "xdotool); this test needs them");
        }
        if (!display.start()) {
            return QStringLiteral("Xvfb did not start");
        }
        return sim.start() ? QString() : sim.failure();
    }
    Tool startTool() const {
        return Tool(sim.linkPath(), dir.filePath(QStringLiteral("config")), display.name(),
                    {QStringLiteral("--traffic-log"), log});
    }
    // The tool's main window on the display; empty when it is not there.
    QString mainWindow() {
        return display
            .xdotool(
                {"search", "--sync", "--onlyvisible", "--name", QStringLiteral("^") + kMainTitle})
            .section(u'\n', 0, 0);
    }

    OwnDisplay display;
    SimProcess sim;
    QTemporaryDir dir;
    QString log = dir.filePath(QStringLiteral("traffic.csv"));
};

} // namespace

class TestTrafficLogFile : public QObject {
    Q_OBJECT

private slots:
    void eachReadIsALineAtOnceAndARestartAppends() {
        DisplayedRun on;
        const QString missing = on.start();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        const QString& log = on.log;

        for (int run = 1; run <= 2; ++run) {
            Tool tool = on.startTool();
            QVERIFY2(tool.shown(), qPrintable(tool.errors));
            const QString window = on.mainWindow();
            QVERIFY2(!window.isEmpty(), "the tool's window is not on the display");
            const int before = int(linesOf(log).size());
            QCOMPARE(before, run == 1 ? 1 : 3); // the header on a new file, then what it holds
            for (int read = 1; read <= 2; ++read) {
                clickRead(on.display, window);
                QTRY_COMPARE_WITH_TIMEOUT(int(linesOf(log).size()), before + read, 3000);
            }
            // Killed at once: every line has reached the file already.
            tool.process.kill();
            tool.process.waitForFinished();
        }
        const QStringList lines = linesOf(log);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], kHeader);
        for (int index = 1; index < lines.size(); ++index) {
            QString why;
            QVERIFY2(isGoodReadLine(lines[index], on.sim.linkPath(), &why), qPrintable(why));
        }
    }

    // As logrotate does it: the file moved away, then SIGHUP. The next read goes to a new file
    // under the old name, after its header; the moved file keeps what it had.
    void aHangupStartsANewFile() {
        DisplayedRun on;
        const QString missing = on.start();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        const QString& log = on.log;
        const QString moved = log + QStringLiteral(".1");
        Tool tool = on.startTool();
        QVERIFY2(tool.shown(), qPrintable(tool.errors));
        const QString window = on.mainWindow();
        QVERIFY2(!window.isEmpty(), "the tool's window is not on the display");
        clickRead(on.display, window);
        QTRY_COMPARE_WITH_TIMEOUT(int(linesOf(log).size()), 2, 3000);
        QVERIFY(QFile::rename(log, moved));
        QCOMPARE(::kill(static_cast<pid_t>(tool.process.processId()), SIGHUP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 3000);
        clickRead(on.display, window);
        QTRY_COMPARE_WITH_TIMEOUT(int(linesOf(log).size()), 2, 3000);
        QCOMPARE(tool.process.state(), QProcess::Running);
        for (const QString& path : {moved, log}) {
            const QStringList lines = linesOf(path);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[0], kHeader);
            QString why;
            QVERIFY2(isGoodReadLine(lines[1], on.sim.linkPath(), &why), qPrintable(why));
        }
    }

    void anUnwritableFileIsToldAndTheToolGoesOn() {
        SimProcess sim;
        QVERIFY2(sim.start(), qPrintable(sim.failure()));
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("no-such-folder/traffic.csv"));
        Tool tool(sim.linkPath(), dir.filePath(QStringLiteral("config")), {},
                  {QStringLiteral("--traffic-log"), log});
        const std::optional<QString> errors = tool.shown();
        QVERIFY2(errors, qPrintable(tool.errors));
        const QStringList told = errors->split(u'\n').filter(QStringLiteral("traffic log"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(
            told[0].startsWith(QStringLiteral("kt4400r-tool: cannot write the traffic log ") + log),
            qPrintable(told[0]));
        // The message box is up over the window; the program runs on.
        QTest::qWait(500);
        QCOMPARE(tool.process.state(), QProcess::Running);
        QVERIFY(!QFile::exists(log));
    }
};

QTEST_GUILESS_MAIN(TestTrafficLogFile)
#include "tst_traffic_log_file.moc"
