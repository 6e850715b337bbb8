/*
 * Plays the far end of a serial line on a pseudo-terminal. The master never blocks, so the waiting
 * calls run the event loop between attempts, which lets a program in the same process handle its
 * side meanwhile. A master of -1 means no line, and reads then return nothing.
 */
#include "pty_pair.h"

#include "event_wait.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    // Raw mode passes every byte unchanged, with no echo and no newline translation.
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, &raw, nullptr) != 0) {
        master_ = -1;
        return;
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = QString::fromLocal8Bit(name);
    // Held until the program opens the port, so that the master never reads a hang-up early.
    keepSlave_ = slave;
}

PtyPair::~PtyPair() {
    if (keepSlave_ >= 0) {
        ::close(keepSlave_);
    }
    hangUp();
}

void PtyPair::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        // The terminal may accept only part of the bytes, so the next pass goes on from the first
        // unsent one.
        const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else {
            runEventsFor(1);
        }
    }
}

QByteArray PtyPair::readAvailable() {
    QByteArray bytes;
    char buffer[4096];
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        bytes.append(buffer, n);
    }
    return bytes;
}

QByteArray PtyPair::readExactly(int count, int timeoutMs) {
    QByteArray bytes;
    (void)runEventsUntil(
        [&] {
            bytes += readAvailable();
            // The result can be longer than asked: with 11 bytes waiting and a count of 8, all 11
            // are returned. After a timeout it is shorter.
            return bytes.size() >= count;
        },
        timeoutMs);
    return bytes;
}

void PtyPair::hangUp() {
    if (keepSlave_ >= 0) {
        ::close(keepSlave_);
        keepSlave_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}
