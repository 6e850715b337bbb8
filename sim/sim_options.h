#pragma once

#include "readings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kt::sim {

struct SimOptions {
    std::uint8_t address = 1;
    // The instruments on the line; empty: one, at `address`.
    std::vector<std::uint8_t> stations;
    // A station that answers every request with bytes that are no frame.
    std::optional<std::uint8_t> noiseStation;
    std::string info = "KT4400R-V21";
    unsigned baud = 9600;
    bool pace = false;
    // The time from a request to its reply's first byte: the instrument's turnaround and a USB
    // adapter's latency timer.
    unsigned replyDelayMs = 0;
    // More before the echo of a register write, as an instrument that stores the value first.
    unsigned echoDelayMs = 0;
    bool drift = false; // readings that drift and settle
    // The instruments sit in one climate chamber: each reads the same environment at the same
    // moment, plus its sensor's error, plus its corrections.
    bool chamber = false;
    struct SensorError {
        std::uint8_t station = 0;
        Readings error; // in the registers' units
    };
    std::vector<SensorError> sensorErrors;
    // Instruments that apply their corrections the other way.
    std::vector<std::uint8_t> reversedCorrections;
    bool verbose = false;
    std::string linkPath = "/tmp/kt4400r-sim";
    std::string devicePath; // empty: serve a pseudo-terminal
    bool showHelp = false;
};

struct ParsedOptions {
    SimOptions options;
    std::string error; // empty when the command line was good
};

// The addresses that answer: `stations`, or `address` alone.
std::vector<std::uint8_t> answeringAddresses(const SimOptions& options);

// `args` excludes the program name.
ParsedOptions parseOptions(std::span<const char* const> args);

std::string usageText();

// The rates a serial device can be set to; pacing accepts the same ones.
bool isSupportedBaud(unsigned baud);

} // namespace kt::sim
