/*
 * Opens a pseudo-terminal pair, sets it up and publishes the slave's name through a symlink that
 * lives as long as the object. The constructor creates the link as its last step, when the
 * terminal is raw and its master non-blocking, so a program that follows the path finds it ready.
 * The destructor removes the link after comparing its target with the slave's name.
 */
#include "pty_line.h"

#include "system_error.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <stdexcept>
#include <utility>

namespace kt::sim {

namespace {

// A symlink from an earlier run is replaced; anything else at the path is left alone.
void replaceLink(const std::string& linkPath, const std::string& target) {
    struct stat existing {};
    // lstat() looks at the link itself, so a dangling one left by an ended run is still found.
    if (::lstat(linkPath.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode)) {
            throw std::runtime_error(linkPath + " exists and is not a symlink");
        }
        if (::unlink(linkPath.c_str()) != 0) {
            throw lastSystemError("cannot remove old link " + linkPath);
        }
    }
    if (::symlink(target.c_str(), linkPath.c_str()) != 0) {
        throw lastSystemError("cannot create link " + linkPath);
    }
}

} // namespace

PtyLine::PtyLine(std::string linkPath) : linkPath_(std::move(linkPath)) {
    int master = -1;
    int slave = -1;
    std::array<char, PATH_MAX> name{};
    if (::openpty(&master, &slave, name.data(), nullptr, nullptr) != 0) {
        throw lastSystemError("openpty failed");
    }
    // Owned from here on, so both descriptors close if a later step throws.
    master_ = UniqueFd(master);
    slave_ = UniqueFd(slave);
    slaveName_ = name.data();

    termios raw{};
    if (::tcgetattr(slave, &raw) != 0) {
        throw lastSystemError("cannot read the pseudo-terminal's settings");
    }
    ::cfmakeraw(&raw);
    if (::tcsetattr(slave, TCSANOW, &raw) != 0) {
        throw lastSystemError("cannot make the pseudo-terminal raw");
    }
    const int flags = ::fcntl(master, F_GETFL);
    if (flags < 0 || ::fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
        throw lastSystemError("cannot make the pseudo-terminal non-blocking");
    }
    replaceLink(linkPath_, slaveName_);
}

PtyLine::~PtyLine() {
    // Only our own link: another instance may have taken the path over since.
    std::array<char, PATH_MAX> target{};
    // readlink() adds no terminating null, so the name is built from the returned length.
    const ssize_t length = ::readlink(linkPath_.c_str(), target.data(), target.size() - 1);
    if (length > 0 && slaveName_ == std::string(target.data(), static_cast<std::size_t>(length))) {
        ::unlink(linkPath_.c_str());
    }
}

} // namespace kt::sim
