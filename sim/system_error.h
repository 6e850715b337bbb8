#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace kt::sim {

// The failure of the system call just made, with what was being done.
inline std::system_error lastSystemError(const std::string& what) {
    return {errno, std::generic_category(), what};
}

} // namespace kt::sim
