#include "record/session_replay.h"

#include "exchange/reply_payload.h"
#include "operations/register_table.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <chrono>

namespace kt::record {

namespace {

using exchange::Purpose;

// The readings of a recorded read from `firstRegister`, as the live read had them.
std::vector<exchange::RegisterReading> readingsOf(const QByteArray& raw, int firstRegister) {
    std::vector<DecodedRegister> decoded;
    decoded.reserve(static_cast<std::size_t>(raw.size() / 2));
    for (int row = 0; 2 * row + 1 < raw.size(); ++row) {
        const auto value = static_cast<std::uint16_t>(static_cast<quint8>(raw[2 * row]) << 8 |
                                                      static_cast<quint8>(raw[2 * row + 1]));
        decoded.push_back({row, value, registerText(row, value)});
    }
    return exchange::registerReadings(firstRegister, decoded);
}

} // namespace

std::optional<ReplayedPart> replaySession(const QSqlDatabase& database, qint64 visit,
                                          exchange::Observer& observer, qint64 afterSeq,
                                          int limit) {
    exchange::Request port;
    {
        QSqlQuery query(database);
        query.prepare(QStringLiteral("SELECT device, baud, com FROM visit WHERE id = ?"));
        query.addBindValue(visit);
        if (!query.exec() || !query.next()) {
            return std::nullopt;
        }
        port.device = query.value(0).toString();
        port.baud = query.value(1).toInt();
        port.comNumber = query.value(2).toInt();
    }
    // The visit's exchanges by the index on (visit_id, seq); readings and writes by their
    // exchange's key.
    QSqlQuery query(database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT e.seq, e.at, e.purpose, e.outcome, e.exception, e.round_trip_us, e.request,"
        " r.raw, w.parameter, w.typed, w.typed_text FROM exchange e"
        " LEFT JOIN reading r ON r.exchange_id = e.id"
        " LEFT JOIN parameter_write w ON w.exchange_id = e.id"
        " WHERE e.visit_id = ? AND e.seq > ? AND e.purpose IN (?, ?, ?) ORDER BY e.seq LIMIT ?"));
    query.addBindValue(visit);
    query.addBindValue(afterSeq);
    for (const Purpose purpose : {Purpose::Read, Purpose::Poll, Purpose::Write}) {
        query.addBindValue(static_cast<int>(purpose));
    }
    query.addBindValue(limit);
    if (!query.exec()) {
        return std::nullopt;
    }
    ReplayedPart part;
    while (query.next()) {
        exchange::Ended ended;
        exchange::Request& request = ended.request;
        request.device = port.device;
        request.baud = port.baud;
        request.comNumber = port.comNumber;
        request.id = static_cast<std::uint64_t>(query.value(0).toLongLong());
        request.sentAt =
            exchange::WallClock::time_point(std::chrono::milliseconds(query.value(1).toLongLong()));
        request.purpose = static_cast<Purpose>(query.value(2).toInt());
        const QByteArray frame = query.value(6).toByteArray();
        std::copy_n(frame.constData(), std::min<qsizetype>(frame.size(), request.frame.size()),
                    reinterpret_cast<char*>(request.frame.data()));
        if (request.purpose == Purpose::Write) {
            request.parameter = query.value(8).toInt();
            request.typed = query.value(9).toDouble();
            request.typedText = query.value(10).toString();
        }
        ended.outcome = static_cast<exchange::Outcome>(query.value(3).toInt());
        if (!query.value(4).isNull()) {
            ended.exceptionCode = static_cast<std::uint8_t>(query.value(4).toInt());
        }
        ended.roundTripMs = query.value(5).toDouble() / 1000.0;
        ended.endedAt =
            request.sentAt + std::chrono::duration_cast<exchange::WallClock::duration>(
                                 std::chrono::microseconds(query.value(5).toLongLong()));
        if (ended.outcome == exchange::Outcome::Ok && !query.value(7).isNull()) {
            ended.payload = readingsOf(query.value(7).toByteArray(), request.firstField());
        }
        observer.exchangeEnded(ended);
        ++part.handed;
        part.lastSeq = static_cast<qint64>(request.id);
    }
    // A read that fails part-way ends the rows as the end of the session would.
    if (query.lastError().isValid()) {
        return std::nullopt;
    }
    part.complete = limit < 0 || part.handed < static_cast<std::size_t>(limit);
    return part;
}

} // namespace kt::record
