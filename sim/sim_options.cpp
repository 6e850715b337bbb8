#include "sim_options.h"

#include "modbus/instrument_protocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace kt::sim {

namespace {

constexpr std::array<unsigned, 8> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

std::optional<unsigned> parseNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool isSupportedBaud(unsigned baud) {
    return std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
}

ParsedOptions parseOptions(std::span<const char* const> args) {
    ParsedOptions parsed;
    SimOptions& options = parsed.options;
    bool linkGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "-v") {
            options.verbose = true;
        } else if (arg == "--pace") {
            options.pace = true;
        } else if (arg == "--drift") {
            options.drift = true;
        } else if (arg == "--address" || arg == "--baud" || arg == "--info" || arg == "--link" ||
                   arg == "--device") {
            const auto text = value();
            if (!text || text->empty()) {
                parsed.error = std::string(arg) + " needs a value";
                return parsed;
            }
            if (arg == "--info") {
                options.info = *text;
            } else if (arg == "--link") {
                options.linkPath = *text;
                linkGiven = true;
            } else if (arg == "--device") {
                options.devicePath = *text;
            } else if (arg == "--address") {
                const auto number = parseNumber(*text);
                if (!number || *number < 1 || *number > kt::protocol::kHighestAddress) {
                    parsed.error = "--address must be 1..250, not '" + std::string(*text) + "'";
                    return parsed;
                }
                options.address = static_cast<std::uint8_t>(*number);
            } else {
                const auto number = parseNumber(*text);
                if (!number || !isSupportedBaud(*number)) {
                    parsed.error = "--baud must be one of 1200, 2400, 4800, 9600, 19200, 38400, "
                                   "57600, 115200, not '" +
                                   std::string(*text) + "'";
                    return parsed;
                }
                options.baud = *number;
            }
        } else {
            parsed.error = "unknown option '" + std::string(arg) + "'";
            return parsed;
        }
    }
    if (linkGiven && !options.devicePath.empty()) {
        parsed.error = "--link and --device exclude each other";
    }
    return parsed;
}

std::string usageText() {
    return "Usage: kt4400r-sim [options]\n"
           "A virtual KT4400R instrument: a Modbus RTU slave on a pseudo-terminal or a serial "
           "device.\n"
           "\n"
           "  --address N    instrument address, 1..250 (default 1)\n"
           "  --info TEXT    device information text, 11 characters (default KT4400R-V21)\n"
           "  --baud B       line speed for --device, pacing and frame timing (default 9600)\n"
           "  --pace         send replies byte by byte at the line's character time\n"
           "  --drift        readings drift and settle towards a new value every 20 to 60 s\n"
           "  --link PATH    symlink to the pseudo-terminal (default /tmp/kt4400r-sim)\n"
           "  --device PATH  serve this serial device (raw 8N1) instead of a pseudo-terminal\n"
           "  -v             log every request and reply to stderr with monotonic time stamps\n"
           "  -h, --help     show this help\n"
           "\n"
           "Runs until SIGINT or SIGTERM.\n";
}

} // namespace kt::sim
