/*
 * Turns the command line into a ParsedOptions, reporting bad input as a message in its error field
 * instead of throwing. parseOptions() walks the arguments once, hands values to the small parsers
 * above it, which return nullopt for text they refuse, and checks combinations of options after
 * the last argument. The defaults of SimOptions stand for options not given.
 */
#include "sim_options.h"

#include "modbus/instrument_protocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace kt::sim {

namespace {

// The same rates as speedFor() in serial_device.cpp: one listed only here would pass the command
// line and then throw when the device is opened. The message for --baud repeats them as text.
constexpr std::array<unsigned, 8> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Accepts plain decimal digits and nothing else: from_chars() takes no blank or sign for an
// unsigned value, an empty or too large number sets ec, and the comparison of end refuses
// leftovers such as the x in 12x.
std::optional<unsigned> parseNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint8_t> parseAddress(std::string_view text) {
    const auto number = parseNumber(text);
    // Checked before the cast to eight bits, which would turn 257 into station 1.
    if (!number || *number < 1 || *number > kt::protocol::kHighestAddress) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*number);
}

// "1,7,33": distinct addresses.
std::optional<std::vector<std::uint8_t>> parseStations(std::string_view text) {
    std::vector<std::uint8_t> stations;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, substr(0, npos) is the whole rest. For 1,7 the first pass takes 1 and
        // leaves 7, and the second takes 7 and returns. A trailing comma leaves an empty text,
        // which parseAddress() refuses.
        const auto address = parseAddress(text.substr(0, comma));
        if (!address || std::find(stations.begin(), stations.end(), *address) != stations.end()) {
            return std::nullopt;
        }
        stations.push_back(*address);
        if (comma == std::string_view::npos) {
            return stations;
        }
        text.remove_prefix(comma + 1);
    }
}

// A number with at most `decimals` decimals, in units of its last decimal.
std::optional<int> parseFixed(std::string_view text, int decimals) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Counts the characters after the point: with two decimals -1.5 passes and 0.305 does not.
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos && text.size() - point - 1 > std::size_t(decimals)) {
        return std::nullopt;
    }
    const double scaled = value * std::pow(10.0, decimals);
    // The limit applies to the scaled value, so with two decimals it lies at about 655 either way.
    if (std::fabs(scaled) > 65535.0) {
        return std::nullopt;
    }
    // Rounded, not cut: 0.29 * 100 comes out just below 29 in floating point, and a plain cast
    // would give 28.
    return static_cast<int>(std::lround(scaled));
}

// "STATION:T,H,L,M": the sensor error of one instrument, in ℃, %Rh, Lux and %.
std::optional<SimOptions::SensorError> parseSensorError(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto station = parseAddress(text.substr(0, colon));
    if (!station) {
        return std::nullopt;
    }
    text.remove_prefix(colon + 1);
    std::array<int, 4> parts{};
    // Hundredths for temperature, humidity and moisture, whole Lux for illuminance, as in
    // Readings.
    constexpr std::array<int, 4> kDecimals{2, 2, 0, 2};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t comma = text.find(',');
        // Each part but the last must be followed by a comma and the last must not, so exactly
        // four values pass. Three fail at i = 2, where the comma is missing; five fail at i = 3,
        // where one is left over.
        if ((comma == std::string_view::npos) != (i + 1 == parts.size())) {
            return std::nullopt;
        }
        const auto part = parseFixed(text.substr(0, comma), kDecimals[i]);
        if (!part) {
            return std::nullopt;
        }
        parts[i] = *part;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    // The parts are in the field order of Readings: 2:0.30,-1.5,4,0 gives station 2 with {30,
    // -150, 4, 0}.
    return SimOptions::SensorError{*station, {parts[0], parts[1], parts[2], parts[3]}};
}

bool contains(const std::vector<std::uint8_t>& addresses, std::uint8_t address) {
    return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
}

// The chamber's options name instruments that are on the line.
std::string chamberError(const SimOptions& options) {
    // Returns the first complaint, or an empty string when there is none. It needs the final
    // options, because --stations, --address and --chamber may come after the options that depend
    // on them.
    if (options.chamber) {
        const std::vector<std::uint8_t> addresses = answeringAddresses(options);
        for (const auto& sensor : options.sensorErrors) {
            if (!contains(addresses, sensor.station)) {
                return "--sensor-error names station " + std::to_string(sensor.station) +
                       ", which is not on the line";
            }
        }
        for (const std::uint8_t station : options.reversedCorrections) {
            if (!contains(addresses, station)) {
                return "--reversed-correction names station " + std::to_string(station) +
                       ", which is not on the line";
            }
        }
    } else if (!options.sensorErrors.empty() || !options.reversedCorrections.empty()) {
        return "--sensor-error and --reversed-correction need --chamber";
    }
    return {};
}

} // namespace

// The result is never empty. Once --stations is given, the value of --address is not part of it
// unless the list names it too.
std::vector<std::uint8_t> answeringAddresses(const SimOptions& options) {
    if (options.stations.empty()) {
        return {options.address};
    }
    return options.stations;
}

bool isSupportedBaud(unsigned baud) {
    return std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
}

// The first error ends the walk and leaves the options half filled, so a caller must look at error
// before using them. --help only sets a flag: the arguments after it are still checked, and a bad
// one gives both showHelp and an error. When a single-valued option is repeated, the last one
// wins.
ParsedOptions parseOptions(std::span<const char* const> args) {
    ParsedOptions parsed;
    SimOptions& options = parsed.options;
    // linkPath has a default, so its content can't tell whether --link was given.
    bool linkGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes the next argument and moves i past it, so it must be called just once per option.
        // It doesn't look at the text: in --link --pace, the path becomes --pace and pacing stays
        // off.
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
        } else if (arg == "--chamber") {
            options.chamber = true;
        } else if (arg == "--sensor-error" || arg == "--reversed-correction") {
            // A missing value and one that doesn't parse share one message; a missing one is shown
            // as ''.
            const auto text = value();
            if (arg == "--sensor-error") {
                const auto sensor = text ? parseSensorError(*text) : std::nullopt;
                if (!sensor) {
                    parsed.error =
                        "--sensor-error takes STATION:T,H,L,M (such as 2:0.30,-1.5,4,0), "
                        "not '" +
                        std::string(text.value_or("")) + "'";
                    return parsed;
                }
                // Entries add up over repeated options, and a station named twice is stored twice.
                options.sensorErrors.push_back(*sensor);
            } else {
                const auto station = text ? parseAddress(*text) : std::nullopt;
                if (!station) {
                    parsed.error = "--reversed-correction must be 1..250, not '" +
                                   std::string(text.value_or("")) + "'";
                    return parsed;
                }
                options.reversedCorrections.push_back(*station);
            }
        } else if (arg == "--address" || arg == "--baud" || arg == "--info" || arg == "--link" ||
                   arg == "--device" || arg == "--stations" || arg == "--noise-station" ||
                   arg == "--reply-delay" || arg == "--echo-delay") {
            const auto text = value();
            // An empty devicePath means a pseudo-terminal, so an empty --device would otherwise
            // pass as not given.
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
            } else if (arg == "--address" || arg == "--noise-station") {
                const auto address = parseAddress(*text);
                if (!address) {
                    parsed.error =
                        std::string(arg) + " must be 1..250, not '" + std::string(*text) + "'";
                    return parsed;
                }
                if (arg == "--address") {
                    options.address = *address;
                } else {
                    options.noiseStation = *address;
                }
            } else if (arg == "--reply-delay" || arg == "--echo-delay") {
                const auto number = parseNumber(*text);
                if (!number || *number > 10000) {
                    parsed.error =
                        std::string(arg) + " must be 0..10000 ms, not '" + std::string(*text) + "'";
                    return parsed;
                }
                (arg == "--reply-delay" ? options.replyDelayMs : options.echoDelayMs) = *number;
            } else if (arg == "--stations") {
                auto stations = parseStations(*text);
                if (!stations) {
                    parsed.error = "--stations must be distinct addresses 1..250 separated by "
                                   "commas, not '" +
                                   std::string(*text) + "'";
                    return parsed;
                }
                options.stations = std::move(*stations);
            } else {
                // Only --baud is left here. A name added to the condition above without a branch
                // of its own would be read as a baud rate.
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
        return parsed;
    }
    parsed.error = chamberError(options);
    return parsed;
}

// Defaults and ranges are written out again as text, so a change to SimOptions or to the limits in
// parseOptions() has to be repeated here.
std::string usageText() {
    return "Usage: kt4400r-sim [options]\n"
           "A virtual KT4400R instrument: a Modbus RTU slave on a pseudo-terminal or a serial "
           "device.\n"
           "\n"
           "  --address N    instrument address, 1..250 (default 1)\n"
           "  --stations L   several instruments on the line, at the addresses of the comma-\n"
           "                 separated list L (such as 1,7,33); each has its own readings and\n"
           "                 device information (TEXT's first 8 characters and its address)\n"
           "  --noise-station N  answer every request to station N with bytes that are no frame\n"
           "  --info TEXT    device information text, 11 characters (default KT4400R-V21)\n"
           "  --baud B       the instruments' baud rate (default 9600): at another rate set on\n"
           "                 the line they stay silent, or send garbage when the rates differ by\n"
           "                 less than a factor of two\n"
           "  --pace         send replies byte by byte at the line's character time\n"
           "  --reply-delay MS  wait MS ms before a reply (turnaround, an adapter's latency)\n"
           "  --echo-delay MS   wait MS ms more before the echo of a register write (an\n"
           "                 instrument that stores the value first)\n"
           "  --drift        readings drift and settle towards a new value every 20 to 60 s\n"
           "  --chamber      the instruments sit in one climate chamber: each reads the same\n"
           "                 environment at the same moment (held at 25.00 C, 50.00 %Rh, 500 Lux\n"
           "                 and 30.00 %, or settling with --drift), plus its sensor error, plus\n"
           "                 its corrections (registers 0x0A00-0x0A03, moisture after its\n"
           "                 scaling factor 0x0A04)\n"
           "  --sensor-error STATION:T,H,L,M  with --chamber: the instrument's sensor error in\n"
           "                 C, %Rh, Lux and % (repeatable; zero unless given)\n"
           "  --reversed-correction STATION  with --chamber: the instrument subtracts its\n"
           "                 corrections instead of adding them (repeatable)\n"
           "  --link PATH    symlink to the pseudo-terminal (default /tmp/kt4400r-sim)\n"
           "  --device PATH  serve this serial device (raw 8N1) instead of a pseudo-terminal\n"
           "  -v             log every request and reply to stderr with monotonic time stamps\n"
           "  -h, --help     show this help\n"
           "\n"
           "Runs until SIGINT or SIGTERM.\n";
}

} // namespace kt::sim
