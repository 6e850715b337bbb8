/*
 * Thin wrappers over the Linux terminal calls, working on the descriptor of a port that the caller
 * has opened and keeps. A failed call never throws: it comes back as false, no bytes, 0 or an
 * empty optional.
 */
#include "line_calls.h"

#include <QByteArray>

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace kt::line {

bool setWakeMinimum(qintptr handle, int count) {
    termios settings{};
    if (::tcgetattr(int(handle), &settings) != 0) {
        return false;
    }
    settings.c_cc[VMIN] = static_cast<cc_t>(std::clamp(count, 1, 255));
    // No inter-byte timer: with one set, poll would report the line readable from the first byte
    // on, whatever VMIN says.
    settings.c_cc[VTIME] = 0;
    return ::tcsetattr(int(handle), TCSANOW, &settings) == 0;
}

void readWaiting(qintptr handle, QByteArray& into) {
    int waiting = 0;
    if (::ioctl(int(handle), FIONREAD, &waiting) != 0 || waiting <= 0) {
        return;
    }
    const qsizetype before = into.size();
    into.resize(before + waiting);
    // The buffer has grown by the count FIONREAD gave and is then cut to what read() returned; a
    // failure's -1 counts as 0, which leaves the earlier bytes as they were.
    const ssize_t got = ::read(int(handle), into.data() + before, waiting);
    into.resize(before + std::max<qsizetype>(got, 0));
}

qint64 writeNow(qintptr handle, const char* bytes, qint64 size) {
    const ssize_t written = ::write(int(handle), bytes, static_cast<size_t>(size));
    return std::max<qint64>(written, 0);
}

std::optional<EventCounts> eventCounts(qintptr handle) {
    serial_icounter_struct counts{};
    if (::ioctl(int(handle), TIOCGICOUNT, &counts) != 0) {
        return std::nullopt;
    }
    const auto count = [](int value) { return static_cast<std::uint32_t>(value); };
    return EventCounts{count(counts.cts),     count(counts.dsr),         count(counts.rng),
                       count(counts.dcd),     count(counts.brk),         count(counts.frame),
                       count(counts.overrun), count(counts.buf_overrun), count(counts.parity)};
}

} // namespace kt::line
