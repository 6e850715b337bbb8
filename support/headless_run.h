#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A command-line program run to its end with no display at all and no platform chosen, as the
// tool's commands that need no window (--find, --export-record, ...) are run from a script.
struct HeadlessRun {
    int code = -1; // -1 when it crashed or was stopped
    QString out;
    QString err;
};

// Waits at most `limitMs`; a program still running then is killed, and its run says so.
// `configHome`, when given, is its XDG_CONFIG_HOME: the settings it finds; its data folder
// (XDG_DATA_HOME, where its own record is kept) is `configHome`/data.
inline HeadlessRun runHeadless(const QString& program, const QStringList& arguments, int limitMs,
                               const QString& configHome = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(variable));
    }
    if (!configHome.isEmpty()) {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome + QStringLiteral("/data"));
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    HeadlessRun run;
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not end");
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
