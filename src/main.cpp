#include "analysis/traffic_file.h"
#include "calibration/calibrate_command.h"
#include "calibration/remembered_standard.h"
#include "core/messages.h"
#include "find/find_command.h"
#include "record/calibration_keeping.h"
#include "record/record_command_line.h"
#include "ui/program.h"
#include "ui/tool_settings.h"
#include "ui/translation.h"
#include "ui/window_system_setup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QLoggingCategory>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

int main(int argc, char* argv[]) {
    // --traffic-log's file, for the commands without a window as for the window.
    const kt::find::TrafficLogOpener openTrafficLog =
        [](const QString& path, QString* error) -> std::unique_ptr<kt::exchange::Observer> {
        auto file = std::make_unique<kt::traffic::TrafficFile>(path);
        if (!file->isOpen()) {
            *error = file->errorText();
            return nullptr;
        }
        return file;
    };
    if (kt::find::isFindCommand(argc, argv)) {
        return kt::find::runFindCommand(argc, argv, openTrafficLog);
    }
    if (kt::calibration::isCalibrateCommand(argc, argv)) {
        // The run traces to the standard last entered in the calibration tab.
        kt::nameToolSettings();
        // The session the record keeps of the run names the tool's version.
        QCoreApplication::setApplicationVersion(QStringLiteral(KT4400R_VERSION));
        kt::record::CalibrationKeeping keeping;
        return kt::calibration::runCalibrateCommand(
            argc, argv,
            {[&keeping](const kt::calibration::CalibrationOutputs& outputs) {
                 return keeping.prepare(outputs.recordPath, outputs.certificatesDir);
             },
             [&keeping] { return keeping.exchanges(); },
             [&keeping](const kt::calibration::CalibrationRun& run) {
                 kt::calibration::CalibrationRun kept = run;
                 kept.standard = kt::calibration::rememberedStandard(QDate::currentDate());
                 return keeping.keep(kept);
             }},
            openTrafficLog);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kt4400r-tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KT4400R_VERSION));

    QCommandLineParser options;
    const QCommandLineOption helpOption = options.addHelpOption();
    const QCommandLineOption versionOption = options.addVersionOption();
    const QCommandLineOption analysisOption(
        QStringLiteral("analysis"), QStringLiteral("Open the second window (F2) at start."));
    options.addOption(analysisOption);
    const kt::find::FindOptions findOptions;
    findOptions.addTo(options);
    const kt::calibration::CalibrateOptions calibrateOptions;
    calibrateOptions.addOwnTo(options);
    const QCommandLineOption trendOption(
        QStringLiteral("trend"),
        QStringLiteral("Open the second window at the trend tab at start."));
    options.addOption(trendOption);
    const QCommandLineOption trafficLogOption = kt::find::CommandExchanges::trafficLogOption();
    options.addOption(trafficLogOption);
    const kt::record::RecordOptions recordOptions;
    recordOptions.addTo(options);
    // Before any text is made; with no catalogue for the system's language, the source texts.
    QTranslator translator;
    const auto translate = [&translator, &options] {
        if (kt::loadTranslation(translator, QLocale::system())) {
            QCoreApplication::installTranslator(&translator);
        }
        options.setApplicationDescription(QCoreApplication::translate(
            "main", "Modbus RTU master for KT4400R display instruments."));
    };

    // The help, the version, a command line in error (each printed, then the end), an export
    // or a pruning of the record need no window, nor a display.
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    const bool parsed = options.parse(arguments);
    if (!parsed || options.isSet(helpOption) || options.isSet(QStringLiteral("help-all")) ||
        options.isSet(versionOption) || recordOptions.command(options)) {
        QCoreApplication app(argc, argv);
        translate();
        options.process(app);
        return kt::record::runRecordCommand(options, recordOptions);
    }

    kt::prepareWindowSystem();
    QApplication app(argc, argv);
    kt::nameToolSettings();
    translate();
    // Lets the desktop match the window to kt4400r-tool.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kt4400r-tool"));
    options.process(app);

    // Silent unless enabled, e.g. QT_LOGGING_RULES="kt4400r.startup.info=true": tells a
    // packaging check or a puzzled technician that the window is up and the event loop runs.
    const QLoggingCategory startup("kt4400r.startup", QtWarningMsg);
    kt::Program program;
    if (options.isSet(recordOptions.noRecord)) {
        program.recordNowhere();
    } else {
        program.recordTo(recordOptions.path(options));
    }
    std::optional<QString> trafficLogFailure;
    const QString trafficLogPath = QDir::toNativeSeparators(options.value(trafficLogOption));
    if (options.isSet(trafficLogOption)) {
        trafficLogFailure = program.logTrafficTo(options.value(trafficLogOption));
        if (trafficLogFailure) {
            std::fprintf(stderr, "kt4400r-tool: cannot write the traffic log %s: %s\n",
                         qUtf8Printable(trafficLogPath), qUtf8Printable(*trafficLogFailure));
        }
    }
    program.start();
    if (trafficLogFailure) {
        // Once the window is up, over it.
        QTimer::singleShot(0, &app, [&program, &trafficLogPath, &trafficLogFailure] {
            program.messages().showMessage(
                {QCoreApplication::translate("kt::main",
                                             "无法写入通信记录文件 %1：%2\n本次运行不写该文件。")
                     .arg(trafficLogPath, *trafficLogFailure),
                 kt::messages::shown(kt::messages::kOpenFailureTitle), true});
        });
    }
    // The second window reopens where the last session left it open.
    program.analysis().rememberAcrossSessions();
    if (options.isSet(trendOption)) {
        program.analysis().bringUp(program.trendTab());
    } else if (options.isSet(analysisOption)) {
        program.analysis().bringUp();
    }
    QTimer::singleShot(0, &app, [&startup, &program] {
        const QWidget& window = program.window();
        qCInfo(startup, "window %s: %s", window.isVisible() ? "shown" : "hidden",
               qUtf8Printable(window.windowTitle()));
    });
    return QApplication::exec();
}
