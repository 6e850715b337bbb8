#pragma once

#include <QString>

#include <cstdio>

namespace kt {

// What the tool's commands without a window (--find, --calibrate) print: each line at once,
// so that a script reading it sees every line as it comes.
inline void printLine(std::FILE* stream, const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stream);
    std::fflush(stream);
}

// The exit status of a command that could not run: a wrong argument, a device that would not
// open.
inline constexpr int kCommandFailed = 2;

// Says why on standard error, in one line; the command's exit status.
inline int failCommand(const QString& why) {
    printLine(stderr, QStringLiteral("kt4400r-tool: ") + why);
    return kCommandFailed;
}

} // namespace kt
