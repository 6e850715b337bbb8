#pragma once

#include "unique_fd.h"

#include <string>

namespace kt::sim {

// A pseudo-terminal for the tool to open, reachable through a stable symlink.
class PtyLine {
public:
    explicit PtyLine(std::string linkPath);
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;
    ~PtyLine();

    // The master side, which the instrument reads and writes.
    int fd() const { return master_.get(); }
    const std::string& slaveName() const { return slaveName_; }
    const std::string& linkPath() const { return linkPath_; }

private:
    UniqueFd master_;
    // Held open so the master never sees a hang-up while the tool has the port closed; without
    // it poll() would report POLLHUP at once, over and over.
    UniqueFd slave_;
    std::string slaveName_;
    std::string linkPath_;
};

} // namespace kt::sim
