#pragma once

#include "modbus/request_frame.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kt::find {

// The baud rates the window offers, in its order.
const std::vector<int>& toolBaudRates();

// The stations a full scan reaches.
struct StationRange {
    int first = 1;
    int last = 247;
    int count() const { return last - first + 1; }
};
constexpr StationRange kAllStations{1, 247};

struct FindPlan {
    std::vector<int> bauds = toolBaudRates();
    // None: the quick find, the address read at each baud rate; some: the full scan.
    std::optional<StationRange> stations;
    bool stopAtFirstFind = false;
};

// One station probed at one baud rate is a step of a full scan; one baud rate is a step of the
// quick find.
int stepsPerBaud(const FindPlan& plan);
int totalSteps(const FindPlan& plan);

// The requests of a search: the address read that any instrument answers, the least register
// read (register 0, one register) and the device information read, with their reply lengths.
RequestFrame addressReadFrame();
RequestFrame registerProbeFrame(std::uint8_t station);
RequestFrame deviceInfoFrame(std::uint8_t station);
std::size_t probeReplyLength();
std::size_t deviceInfoReplyLength();

// The short reply window of a probe: request and reply on the wire, plus kShortMargin. A
// reply that starts later is not lost: bytes that come after the window are taken with the
// next probe and bring a retry with the normal window (the exchanges' reply window).
constexpr std::chrono::milliseconds kShortMargin{50};
std::chrono::milliseconds shortWindow(int baud, std::size_t replyBytes);
std::chrono::milliseconds normalWindow(int baud, std::size_t replyBytes);
// A reply that has begun when its window passes is let finish: the time its `missingBytes` take
// on the wire, plus kRestMargin for a USB adapter's latency timer (up to 16 ms).
constexpr std::chrono::milliseconds kRestMargin{20};
std::chrono::milliseconds restOfReplyWindow(int baud, std::size_t missingBytes);

// The time the steps not yet done take when nothing answers, from `baudIndex` and the `done`
// steps of that baud rate on.
std::chrono::milliseconds timeLeft(const FindPlan& plan, std::size_t baudIndex, int doneAtBaud);

// "5-20" or "7": a range within 1..247; nullopt when it is none.
std::optional<StationRange> parseStationRange(const QString& text);
// "1,3,5-7": ranges as parseStationRange takes them, separated by commas, each station once;
// in the order given. nullopt when it is none.
std::optional<std::vector<int>> parseStationList(const QString& text);
// "9600" or "2400,19200": rates the window offers, each once; nullopt when it is none.
std::optional<std::vector<int>> parseBaudList(const QString& text);

} // namespace kt::find
