/*
 * Opens a raw pseudo-terminal pair, passes the slave's name to the program through the environment
 * and starts it; a failure is left in error_ rather than thrown.
 */
#include "program_on_line.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace kt::bench {

ProgramOnLine::ProgramOnLine() {
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        error_ = "openpty failed";
        return;
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    setenv("KT4400R_COM1", name, 1);
    program_ = std::make_unique<kt::Program>(&messages);
    program_->start();
    if (!program_->comm().portOpen()) {
        error_ = std::string("the program did not open ") + name;
    }
}

ProgramOnLine::~ProgramOnLine() {
    // The program goes first, while both ends are still open; descriptors still at -1 were never
    // opened and are skipped.
    program_.reset();
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

} // namespace kt::bench
