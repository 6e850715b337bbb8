#pragma once

#include "instrument.h"
#include "readings.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt::sim {

// Several instruments on one line, each with its own address, device information and readings.
// Every one of them hears every request; what goes back on the line is what they send together.
class InstrumentBus {
public:
    // What the sensors measure at a time since the start: readingsAt, or settlingReadingsAt
    // with --drift.
    using ReadingsAt = Readings (*)(std::chrono::steady_clock::duration sinceStart);

    // `info` is the device information of a lone instrument; on a line of several, each
    // carries its own, `info`'s first characters and its address ("KT4400R-007").
    // In one climate chamber (`oneChamber`) every instrument faces the same environment at the
    // same moment; otherwise each faces that of another moment.
    InstrumentBus(const std::vector<std::uint8_t>& addresses, std::string_view info,
                  std::optional<std::uint8_t> noiseStation, ReadingsAt readings = readingsAt,
                  bool oneChamber = false);

    // How the instrument at `address` comes to its readings; false when none is there.
    bool setSensor(std::uint8_t address, const Sensor& sensor);

    // What the line carries after `request`: empty when nobody answers. Two instruments that
    // answer at once (the address read) drive the line against each other; a receiver reads
    // the bits that both leave at zero, the AND of their bytes.
    std::vector<std::uint8_t> answer(const RequestFrame& request,
                                     std::chrono::steady_clock::duration sinceStart);

private:
    std::vector<Instrument> instruments_;
    std::optional<std::uint8_t> noiseStation_;
    ReadingsAt readings_;
    bool oneChamber_;
    std::uint32_t noiseCount_ = 0;
};

// The device information of the instrument at `address` on a line of `count` instruments.
std::string deviceInfoFor(std::string_view info, std::uint8_t address, std::size_t count);

} // namespace kt::sim
