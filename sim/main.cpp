/*
 * Runs the simulator from the command line: parses the options, then serves either a
 * pseudo-terminal or a given device until a stop signal. The exit status is 2 for bad options, 1
 * for a failure while serving and 0 otherwise.
 */
#include "instrument_server.h"
#include "pty_line.h"
#include "serial_device.h"
#include "sim_options.h"
#include "stop_signals.h"

#include <exception>
#include <iostream>
#include <span>
#include <string>

namespace {

using namespace kt::sim;

void announce(const std::string& where) {
    // std::endl flushes, so a program reading this through a pipe learns at once that the line is
    // open.
    std::cout << "kt4400r-sim: serving on " << where << std::endl;
}

void serve(const SimOptions& options, const StopSignals& stop) {
    if (options.devicePath.empty()) {
        // The line must outlive run(), because the server holds only its descriptor number.
        const PtyLine line(options.linkPath);
        announce(line.linkPath() + " (" + line.slaveName() + ")");
        InstrumentServer(line.fd(), options, stop).run();
    } else {
        const UniqueFd device = openSerialDevice(options.devicePath, options.baud);
        announce(options.devicePath);
        InstrumentServer(device.get(), options, stop).run();
    }
}

} // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed =
        parseOptions(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (!parsed.error.empty()) {
        std::cerr << "kt4400r-sim: " << parsed.error << "\nTry 'kt4400r-sim --help'.\n";
        return 2;
    }
    if (parsed.options.showHelp) {
        std::cout << usageText();
        return 0;
    }
    try {
        const StopSignals stop;
        serve(parsed.options, stop);
    } catch (const std::exception& error) {
        std::cerr << "kt4400r-sim: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
