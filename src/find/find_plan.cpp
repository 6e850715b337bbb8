/*
 * Holds the arithmetic and the parsing behind a search: how many steps it has, which frames it
 * sends, how long each waits for a reply, and which texts the options accept. The reply windows
 * and the remaining time build on onWire, so the estimate follows the same timing as the probes.
 * The parsers return nullopt for the whole text when one part is wrong.
 */
#include "find_plan.h"

#include "exchange/exchange_tracker.h"
#include "modbus/instrument_protocol.h"

#include <QStringList>

#include <algorithm>

namespace kt::find {

namespace {

// A start bit, eight data bits and a stop bit, as in the N,8,1 line setting.
constexpr int kBitsPerCharacter = 10;
constexpr std::size_t kRequestBytes = 8;
// Closing, setting and opening the port at another rate, and the step's own handling.
constexpr std::chrono::milliseconds kBaudChangeCost{5};
constexpr std::chrono::milliseconds kStepCost{1};

// Rounds up, so that a window is not shorter than the transmission: 8 bytes at 9600 baud are 80
// bits or 8.33 ms, which gives 9. The lower bound of 1 avoids a division by zero.
std::chrono::milliseconds onWire(int baud, std::size_t bytes) {
    const auto bits = static_cast<long long>(bytes * kBitsPerCharacter);
    const int rate = std::max(baud, 1);
    return std::chrono::milliseconds((bits * 1000 + rate - 1) / rate);
}

} // namespace

const std::vector<int>& toolBaudRates() {
    static const std::vector<int> rates{2400, 4800, 9600, 19200, 38400};
    return rates;
}

int stepsPerBaud(const FindPlan& plan) {
    return plan.stations ? plan.stations->count() : 1;
}

int totalSteps(const FindPlan& plan) {
    return stepsPerBaud(plan) * static_cast<int>(plan.bauds.size());
}

RequestFrame addressReadFrame() {
    return completeFrame(
        frameBody(protocol::kAddressQueryStation, protocol::kReadHoldingRegisters, 0x0000, 0x0001));
}

RequestFrame registerProbeFrame(std::uint8_t station) {
    return completeFrame(frameBody(station, protocol::kReadHoldingRegisters, 0x0000, 0x0001));
}

RequestFrame deviceInfoFrame(std::uint8_t station) {
    return completeFrame(frameBody(station, protocol::kReadDeviceInfo, 0x0000, 0x0005));
}

std::size_t probeReplyLength() {
    return static_cast<std::size_t>(protocol::registerReplyLength(1));
}

std::size_t deviceInfoReplyLength() {
    return static_cast<std::size_t>(protocol::kDeviceInfoReplyLength);
}

// With a 7-byte reply at 9600 baud, 15 bytes take 16 ms and the window is 66 ms.
std::chrono::milliseconds shortWindow(int baud, std::size_t replyBytes) {
    return onWire(baud, kRequestBytes + replyBytes) + kShortMargin;
}

std::chrono::milliseconds restOfReplyWindow(int baud, std::size_t missingBytes) {
    return onWire(baud, missingBytes) + kRestMargin;
}

// Uses the tracker's own window, so a retry waits as long as an ordinary exchange.
std::chrono::milliseconds normalWindow(int baud, std::size_t replyBytes) {
    return exchange::Tracker::replyWindow(baud, replyBytes);
}

std::chrono::milliseconds timeLeft(const FindPlan& plan, std::size_t baudIndex, int doneAtBaud) {
    std::chrono::milliseconds left{0};
    for (std::size_t i = baudIndex; i < plan.bauds.size(); ++i) {
        // Only the current rate has steps behind it: with stations 1-10 and 4 done, 6 remain here
        // and 10 at each later rate. Retries and device information reads are not counted.
        const int steps = stepsPerBaud(plan) - (i == baudIndex ? doneAtBaud : 0);
        if (i != baudIndex) {
            left += kBaudChangeCost;
        }
        left += steps * (shortWindow(plan.bauds[i], probeReplyLength()) + kStepCost);
    }
    return left;
}

std::optional<StationRange> parseStationRange(const QString& text) {
    const QStringList parts = text.trimmed().split(u'-');
    if (parts.size() > 2) {
        return std::nullopt;
    }
    bool firstOk = false;
    bool lastOk = false;
    // A single number is both front and back, so "7" becomes 7 to 7. A leading minus leaves an
    // empty first part, which toInt refuses.
    const int first = parts.front().trimmed().toInt(&firstOk);
    const int last = parts.back().trimmed().toInt(&lastOk);
    if (!firstOk || !lastOk || first < kAllStations.first || last > kAllStations.last ||
        first > last) {
        return std::nullopt;
    }
    return StationRange{first, last};
}

std::optional<std::vector<int>> parseStationList(const QString& text) {
    std::vector<int> stations;
    for (const QString& part : text.split(u',')) {
        const auto range = parseStationRange(part);
        if (!range) {
            return std::nullopt;
        }
        for (int station = range->first; station <= range->last; ++station) {
            // An overlap is refused, not merged: "1-3,2" gives nullopt.
            if (std::find(stations.begin(), stations.end(), station) != stations.end()) {
                return std::nullopt;
            }
            stations.push_back(station);
        }
    }
    return stations;
}

std::optional<std::vector<int>> parseBaudList(const QString& text) {
    std::vector<int> bauds;
    // Splitting an empty text still gives one empty part, which fails, so a returned list has at
    // least one rate.
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int baud = part.trimmed().toInt(&ok);
        const auto& offered = toolBaudRates();
        if (!ok || std::find(offered.begin(), offered.end(), baud) == offered.end() ||
            std::find(bauds.begin(), bauds.end(), baud) != bauds.end()) {
            return std::nullopt;
        }
        bauds.push_back(baud);
    }
    return bauds;
}

} // namespace kt::find
