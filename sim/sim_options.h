#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kt::sim {

struct SimOptions {
    std::uint8_t address = 1;
    std::string info = "KT4400R-V21";
    unsigned baud = 9600;
    bool pace = false;
    bool drift = false; // readings that drift and settle
    bool verbose = false;
    std::string linkPath = "/tmp/kt4400r-sim";
    std::string devicePath; // empty: serve a pseudo-terminal
    bool showHelp = false;
};

struct ParsedOptions {
    SimOptions options;
    std::string error; // empty when the command line was good
};

// `args` excludes the program name.
ParsedOptions parseOptions(std::span<const char* const> args);

std::string usageText();

// The rates a serial device can be set to; pacing accepts the same ones.
bool isSupportedBaud(unsigned baud);

} // namespace kt::sim
