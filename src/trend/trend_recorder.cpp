/*
 * Sorts each ended exchange into trend data: a write becomes a mark, a successful register read a
 * row of values, another register read a gap. Samples go to their station's store, found or made
 * by storeOf, under the time the request was sent. The callback runs last, so a view finds the new
 * data in place.
 */
#include "trend_recorder.h"

#include "exchange/outcome_text.h"
#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"

namespace kt::trend {

namespace {

bool isRegisterRead(exchange::Purpose purpose) {
    return purpose == exchange::Purpose::Read || purpose == exchange::Purpose::Poll;
}

} // namespace

void TrendRecorder::exchangeEnded(const exchange::Ended& ended) {
    const exchange::Request& request = ended.request;
    const TimeMs at = exchange::epochMs(request.sentAt);
    if (request.purpose == exchange::Purpose::Write) {
        // At 10,000 marks the oldest 1,000 go in one erase, so the shifting is paid once per 1,000
        // writes.
        if (writes_.size() == kMostWrites) {
            writes_.erase(writes_.begin(), writes_.begin() + kMostWrites / 10);
        }
        writes_.push_back({at, request.parameter, request.typed, ended.outcome});
    } else if (!isRegisterRead(request.purpose)) {
        return;
    } else if (const auto* readings =
                   std::get_if<std::vector<exchange::RegisterReading>>(&ended.payload);
               ended.outcome == exchange::Outcome::Ok && readings != nullptr) {
        // Rows the read did not cover keep kNoValue.
        ReadValues values;
        values.fill(kNoValue);
        for (const exchange::RegisterReading& reading : *readings) {
            // Rows count from the request's first field: field 4 and row 2 give series 6.
            const int row = request.firstField() + reading.row;
            if (row >= 0 && row < kSeriesCount) {
                values[row] = static_cast<float>(reading.value);
            }
        }
        storeOf(request.station()).append(at, values);
    } else {
        // An Ok outcome without register readings lands here too.
        storeOf(request.station()).appendFailure(at);
    }
    if (changed_) {
        changed_();
    }
}

SeriesStore& TrendRecorder::storeOf(int station) {
    // Inserting at the lower bound keeps the stations sorted. The insert can invalidate references
    // to other stores, so the result is used at once.
    const auto at = std::lower_bound(
        stations_.begin(), stations_.end(), station,
        [](const StationReadings& readings, int number) { return readings.station < number; });
    if (at != stations_.end() && at->station == station) {
        return at->store;
    }
    return stations_.insert(at, StationReadings{station, SeriesStore{}})->store;
}

std::optional<ReadTimes> TrendRecorder::readTimes() const {
    std::optional<ReadTimes> times;
    for (const StationReadings& readings : stations_) {
        const ReadTimes own{readings.store.firstTime(), readings.store.lastTime()};
        times = times
                    ? ReadTimes{std::min(times->first, own.first), std::max(times->last, own.last)}
                    : own;
    }
    return times;
}

QString writeMarkText(const WriteMark& mark) {
    const QString text = QStringLiteral("%1 = %2").arg(
        registerLabel(protocol::kFirstParameterRow + mark.parameter), QString::number(mark.typed));
    if (mark.outcome == exchange::Outcome::Ok) {
        return text;
    }
    return QStringLiteral("%1 (%2)").arg(text, exchange::outcomeWords(mark.outcome));
}

} // namespace kt::trend
