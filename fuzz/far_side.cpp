/*
 * Moves bytes over the master end of a raw pseudo-terminal without blocking, and runs the Qt event
 * loop in both waiting loops so that the program on the slave end, served by that loop, can make
 * progress.
 */
#include "far_side.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

FarSide::FarSide() {
    termios raw{};
    // Raw mode switches off echo and newline translation, so binary frames pass unchanged.
    cfmakeraw(&raw);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = -1;
        slave_ = -1;
        return;
    }
    // Without O_NONBLOCK the drain in readAvailable would hang on its last read instead of ending
    // with -1.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = QString::fromLocal8Bit(name);
}

FarSide::~FarSide() {
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

void FarSide::write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else {
            // The program's side is full: let it read.
            QCoreApplication::processEvents();
        }
    }
}

QByteArray FarSide::readAvailable() {
    QByteArray bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, n);
    }
    return bytes;
}

// Can return more than `count` bytes, since readAvailable drains everything waiting, and fewer on
// timeout.
QByteArray FarSide::read(int count, int timeoutMs) {
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    while (bytes.size() < count && clock.elapsed() < timeoutMs) {
        pollfd ready{master_, POLLIN, 0};
        if (::poll(&ready, 1, 1) > 0) {
            bytes += readAvailable();
        }
        QCoreApplication::processEvents();
    }
    return bytes;
}
