#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// kt4400r-sim running on a pseudo-terminal linked from a temporary directory of its own.
class SimProcess {
public:
    SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess();

    // Starts it with --link and `arguments` and waits for its "serving on" line.
    bool start(const QStringList& arguments = {});

    QString linkPath() const { return dir_.filePath(QStringLiteral("kt4400r")); }
    QString announcement() const { return announcement_; }
    QString failure() const { return failure_; }
    QProcess& process() { return process_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString announcement_;
    QString failure_;
};

// Runs kt4400r-sim with just these arguments to completion, for options that make it exit.
struct SimExit {
    int code = -1;
    QString out;
    QString err;
};
SimExit runSimToExit(const QStringList& arguments);
