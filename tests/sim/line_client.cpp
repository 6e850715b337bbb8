/*
 * Opens a terminal device in raw mode, writes requests and collects replies up to a deadline. The
 * object owns the descriptor from the constructor to the destructor, and a failed open leaves its
 * reason in the error text.
 */
#include "line_client.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

LineClient::LineClient(const QString& path) {
    // O_NOCTTY keeps the device from becoming the test's controlling terminal; O_NONBLOCK keeps
    // reads from hanging, with poll() doing the waiting.
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    if (fd_ < 0 || ::tcgetattr(fd_, &raw) != 0) {
        error_ = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    ::cfmakeraw(&raw);
    ::cfsetspeed(&raw, B9600);
    ::tcsetattr(fd_, TCSANOW, &raw);
}

LineClient::~LineClient() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool LineClient::setBaud(unsigned baud) {
    termios settings{};
    const speed_t speed = baud == 2400    ? B2400
                          : baud == 4800  ? B4800
                          : baud == 9600  ? B9600
                          : baud == 19200 ? B19200
                          : baud == 38400 ? B38400
                          : baud == 57600 ? B57600
                                          : B0;
    // B0 marks a rate outside the table and is refused before it reaches the line, where it would
    // mean hanging up.
    return speed != B0 && ::tcgetattr(fd_, &settings) == 0 && ::cfsetspeed(&settings, speed) == 0 &&
           ::tcsetattr(fd_, TCSANOW, &settings) == 0;
}

bool LineClient::send(const QByteArray& bytes) {
    return ::write(fd_, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size();
}

QByteArray LineClient::receive(qsizetype count, std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    QByteArray received;
    while (received.size() < count) {
        // Rounding up turns a remaining 0.4 ms into 1, not a premature 0.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd line{fd_, POLLIN, 0};
        if (left <= 0 || ::poll(&line, 1, static_cast<int>(left)) <= 0) {
            break;
        }
        char buffer[256];
        // Asking for no more than is still due leaves later bytes queued for the next call.
        const auto wanted = std::min<qsizetype>(count - received.size(), sizeof buffer);
        const ssize_t got = ::read(fd_, buffer, static_cast<std::size_t>(wanted));
        if (got > 0) {
            received.append(buffer, got);
        }
    }
    return received;
}
