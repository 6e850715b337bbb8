#pragma once

// What the trend benchmarks feed: register reads as the controller reports them, eight hours
// at 50 ms, with a failed read now and then.

#include "exchange/exchange_facts.h"
#include "trend/series_store.h"

#include <chrono>
#include <cmath>

inline constexpr int kEightHoursAt50Ms = 576'000;
inline constexpr kt::trend::TimeMs kFeedStartMs = 1'767'225'600'000;

// Read `read` of the feed: ten registers that drift, or every 500th a read without a reply.
inline kt::exchange::Ended fedRead(int read) {
    kt::exchange::Ended ended;
    ended.request.purpose = kt::exchange::Purpose::Poll;
    ended.request.sentAt = kt::exchange::WallClock::time_point(
        std::chrono::milliseconds(kFeedStartMs + static_cast<kt::trend::TimeMs>(read) * 50));
    ended.request.frame = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0, 0};
    if (read % 500 == 499) {
        ended.outcome = kt::exchange::Outcome::NoReply;
        return ended;
    }
    ended.outcome = kt::exchange::Outcome::Ok;
    std::vector<kt::exchange::RegisterReading> readings;
    const double seconds = read * 0.05;
    for (int row = 0; row < kt::trend::kSeriesCount; ++row) {
        const double value = 20.0 + 10.0 * row + 3.0 * std::sin(seconds / (200.0 + 30.0 * row)) +
                             0.1 * std::sin(read * 1.3 + row);
        readings.push_back({row, 0, std::round(value * 100) / 100, QString()});
    }
    ended.payload = std::move(readings);
    return ended;
}
