/*
 * Puts several instruments on one line and merges what they send. Each request is offered to the
 * instruments in turn, with readings taken at the moment that applies to each, and the replies are
 * combined byte by byte into one. A noisy station, if configured, is served ahead of them with
 * generated bytes.
 */
#include "instrument_bus.h"

#include "line_baud.h"
#include "modbus/instrument_protocol.h"

#include <algorithm>

namespace kt::sim {

namespace {

// Instruments on one line, outside a chamber, are not in step: each one's readings are those of
// another moment.
constexpr std::chrono::seconds kReadingsOffsetPerAddress{37};
// A register read's reply: as long as a noisy station's burst.
constexpr std::size_t kNoiseLength = protocol::registerReplyLength(1);

} // namespace

std::string deviceInfoFor(std::string_view info, std::uint8_t address, std::size_t count) {
    if (count <= 1) {
        return std::string(info);
    }
    // Eight characters of text, padded with blanks if short, and three digits of address:
    // "KT4400R-" and 7 give "KT4400R-007".
    std::string own(info.substr(0, std::min<std::size_t>(info.size(), 8)));
    own.resize(8, ' ');
    const unsigned number = address;
    own += static_cast<char>('0' + number / 100);
    own += static_cast<char>('0' + number / 10 % 10);
    own += static_cast<char>('0' + number % 10);
    return own;
}

InstrumentBus::InstrumentBus(const std::vector<std::uint8_t>& addresses, std::string_view info,
                             std::optional<std::uint8_t> noiseStation, ReadingsAt readings,
                             bool oneChamber)
    : noiseStation_(noiseStation), readings_(readings), oneChamber_(oneChamber) {
    instruments_.reserve(addresses.size());
    for (const std::uint8_t address : addresses) {
        instruments_.emplace_back(address, deviceInfoFor(info, address, addresses.size()));
    }
}

bool InstrumentBus::setSensor(std::uint8_t address, const Sensor& sensor) {
    for (Instrument& instrument : instruments_) {
        if (instrument.address() == address) {
            instrument.setSensor(sensor);
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> InstrumentBus::answer(const RequestFrame& request,
                                                std::chrono::steady_clock::duration sinceStart) {
    // Requests to the noisy station never reach an instrument. The counter serves as the seed, so
    // successive bursts differ while a rerun with the same requests repeats them.
    if (noiseStation_ && request[0] == *noiseStation_) {
        return noiseBytes(kNoiseLength, ++noiseCount_);
    }
    std::vector<std::uint8_t> line;
    bool anyAnswered = false;
    for (Instrument& instrument : instruments_) {
        // The instrument at address 3, for instance, runs 111 s ahead. The offset follows the
        // current address, so an address write also shifts the readings.
        const auto offset = instruments_.size() > 1 && !oneChamber_
                                ? kReadingsOffsetPerAddress * instrument.address()
                                : std::chrono::seconds::zero();
        const std::vector<std::uint8_t> reply =
            instrument.answer(request, readings_(sinceStart + offset));
        if (reply.empty()) {
            continue;
        }
        if (!anyAnswered) {
            line = reply;
            anyAnswered = true;
            continue;
        }
        // A shorter reply is padded with 0xFF, which leaves the other's remaining bytes unchanged
        // under the AND. Where both send, 0x01 and 0x02 give 0x00.
        line.resize(std::max(line.size(), reply.size()), 0xFF);
        for (std::size_t i = 0; i < reply.size(); ++i) {
            line[i] &= reply[i];
        }
    }
    return line;
}

} // namespace kt::sim
