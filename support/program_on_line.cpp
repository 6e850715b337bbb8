/*
 * Points COM1 at the chosen device through the environment, then builds and starts the program on
 * it.
 */
#include "program_on_line.h"

#include "event_wait.h"

// The instrument is declared before the device path, so it already owns the line when the path is
// read from it.
ProgramOnLine::ProgramOnLine(std::unique_ptr<PtyPair> line, const QString& device)
    : instrument(std::move(line)), device_(instrument ? instrument->slavePath() : device) {
    qputenv("KT4400R_COM1", device_.toLocal8Bit());
    program = std::make_unique<kt::Program>(&messages);
    program->start();
}

ProgramOnLine::~ProgramOnLine() {
    // Ended first, while the message sink and the line still exist.
    program.reset();
    qunsetenv("KT4400R_COM1");
}

QString ProgramOnLine::openFailure() const {
    if (instrument && !instrument->isOpen()) {
        return QStringLiteral("openpty failed");
    }
    if (!program->comm().portOpen()) {
        return QStringLiteral("the program did not open ") + device_;
    }
    return {};
}

bool ProgramOnLine::nothingSent() {
    runEventsFor(50);
    return sent().isEmpty();
}
