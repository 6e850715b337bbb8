#pragma once

#include "unique_fd.h"

#include <string>

namespace kt::sim {

// A real serial port, raw 8N1 at the given rate, opened non-blocking.
UniqueFd openSerialDevice(const std::string& path, unsigned baud);

} // namespace kt::sim
