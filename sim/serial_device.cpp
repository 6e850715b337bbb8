/*
 * Opens a serial port and sets it to raw mode at one of eight fixed rates. The descriptor is owned
 * from the start, so it closes when a later step throws, a rate that speedFor() refuses included.
 */
#include "serial_device.h"

#include "system_error.h"

#include <fcntl.h>
#include <termios.h>

#include <stdexcept>

namespace kt::sim {

namespace {

speed_t speedFor(unsigned baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        throw std::invalid_argument("unsupported baud rate " + std::to_string(baud));
    }
}

} // namespace

UniqueFd openSerialDevice(const std::string& path, unsigned baud) {
    // O_NOCTTY keeps the port from becoming the process's controlling terminal.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        throw lastSystemError("cannot open " + path);
    }
    termios settings{};
    if (::tcgetattr(fd.get(), &settings) != 0) {
        throw lastSystemError(path + " is not a serial device");
    }
    ::cfmakeraw(&settings);
    // CLOCAL ignores the modem status lines, so a cable without carrier detect works; CREAD
    // enables the receiver.
    settings.c_cflag |= CLOCAL | CREAD;
    // One stop bit and no RTS/CTS; cfmakeraw() has already set eight bits without parity.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | CRTSCTS);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    const speed_t speed = speedFor(baud);
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(fd.get(), TCSANOW, &settings) != 0) {
        throw lastSystemError("cannot set up " + path);
    }
    ::tcflush(fd.get(), TCIOFLUSH);
    return fd;
}

} // namespace kt::sim
