#include "record/record_command_line.h"
#include "ui/program.h"
#include "ui/window_system_setup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLoggingCategory>
#include <QSettings>
#include <QTimer>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("kt4400r-tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KT4400R_VERSION));

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Modbus RTU master for KT4400R display instruments."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption analysisOption(
        QStringLiteral("analysis"), QStringLiteral("Open the second window (F2) at start."));
    options.addOption(analysisOption);
    const kt::record::RecordOptions recordOptions;
    recordOptions.addTo(options);

    // An export or a pruning of the record needs no window, nor a display.
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    if (options.parse(arguments) && recordOptions.command(options)) {
        QCoreApplication app(argc, argv);
        options.process(app);
        return kt::record::runRecordCommand(options, recordOptions);
    }

    kt::prepareWindowSystem();
    QApplication app(argc, argv);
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
    program.start();
    // The second window reopens where the last session left it open.
    const QString analysisWasOpen = QStringLiteral("analysis/open");
    if (options.isSet(analysisOption) || QSettings().value(analysisWasOpen).toBool()) {
        program.analysis().bringUp();
    }
    QTimer::singleShot(0, &app, [&startup, &program] {
        const QWidget& window = program.window();
        qCInfo(startup, "window %s: %s", window.isVisible() ? "shown" : "hidden",
               qUtf8Printable(window.windowTitle()));
    });
    const int status = QApplication::exec();
    QSettings().setValue(analysisWasOpen, program.analysis().isVisible());
    return status;
}
