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
        writes_.push_back({at, request.parameter, request.typed, ended.outcome});
    } else if (!isRegisterRead(request.purpose)) {
        return;
    } else if (const auto* readings =
                   std::get_if<std::vector<exchange::RegisterReading>>(&ended.payload);
               ended.outcome == exchange::Outcome::Ok && readings != nullptr) {
        ReadValues values;
        values.fill(kNoValue);
        for (const exchange::RegisterReading& reading : *readings) {
            const int row = request.firstField() + reading.row;
            if (row >= 0 && row < kSeriesCount) {
                values[row] = static_cast<float>(reading.value);
            }
        }
        store_.append(at, values);
    } else {
        store_.appendFailure(at);
    }
    if (changed_) {
        changed_();
    }
}

void TrendRecorder::clear() {
    store_.clear();
    writes_.clear();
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
