/*
 * Runs the simulator as a child process and captures what it prints. Starting succeeds once the
 * first full line of output has arrived, which is kept as the announcement; otherwise failure()
 * tells why.
 */
#include "sim_process.h"

#include <QDeadlineTimer>

namespace {

constexpr int kPatienceMs = 5000;

} // namespace

SimProcess::SimProcess() {
    process_.setProgram(QStringLiteral(KT4400R_SIM_PATH));
}

SimProcess::~SimProcess() {
    if (process_.state() != QProcess::NotRunning) {
        // A polite stop comes first so the program can shut down by itself; kill() follows if it
        // has not ended within the five seconds.
        process_.terminate();
        if (!process_.waitForFinished(kPatienceMs)) {
            process_.kill();
            process_.waitForFinished(kPatienceMs);
        }
    }
}

bool SimProcess::start(const QStringList& arguments) {
    process_.setArguments(QStringList{QStringLiteral("--link"), linkPath()} + arguments);
    process_.start();
    if (!process_.waitForStarted(kPatienceMs)) {
        failure_ = QStringLiteral("kt4400r-sim did not start: ") + process_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kPatienceMs);
    // Output may arrive in pieces, so the loop waits for a whole line, and all its waits share one
    // deadline.
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || !process_.waitForReadyRead(int(deadline.remainingTime()))) {
            failure_ = QStringLiteral("kt4400r-sim did not announce its line; stderr: ") +
                       QString::fromLocal8Bit(process_.readAllStandardError());
            return false;
        }
    }
    announcement_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    return true;
}

SimExit runSimToExit(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KT4400R_SIM_PATH), arguments);
    if (!process.waitForFinished(kPatienceMs)) {
        process.kill();
        process.waitForFinished(kPatienceMs);
        return {};
    }
    // A crash gives -1, as a timeout does, so neither can pass for a real exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}
