#include "record/session_replay.h"

#include "exchange/outcome_text.h"
#include "exchange/purposes.h"
#include "exchange/reply_payload.h"
#include "operations/register_table.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <map>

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

// The columns endedOf() reads, after the port's three: the exchange, its reading, its write.
const QString kExchangeColumns =
    QStringLiteral("e.seq, e.at, e.purpose, e.outcome, e.exception, e.round_trip_us, e.request,"
                   " r.raw, w.parameter, w.typed, w.typed_text FROM exchange e"
                   " LEFT JOIN reading r ON r.exchange_id = e.id"
                   " LEFT JOIN parameter_write w ON w.exchange_id = e.id");


// The exchange of the query's row, on `port`; its columns from `first` on as kExchangeColumns.
exchange::Ended endedOf(const QSqlQuery& query, const exchange::Request& port, int first) {
    const auto column = [&](int index) { return query.value(first + index); };
    exchange::Ended ended;
    exchange::Request& request = ended.request;
    request.device = port.device;
    request.baud = port.baud;
    request.comNumber = port.comNumber;
    request.id = static_cast<std::uint64_t>(column(0).toLongLong());
    request.sentAt =
        exchange::WallClock::time_point(std::chrono::milliseconds(column(1).toLongLong()));
    request.purpose =
        exchange::purposeOfToken(column(2).toString().toStdString()).value_or(Purpose::Read);
    const QByteArray frame = column(6).toByteArray();
    std::copy_n(frame.constData(), std::min<qsizetype>(frame.size(), request.frame.size()),
                reinterpret_cast<char*>(request.frame.data()));
    if (request.purpose == Purpose::Write) {
        request.parameter = column(8).toInt();
        request.typed = column(9).toDouble();
        request.typedText = column(10).toString();
    }
    ended.outcome =
        exchange::outcomeOfToken(column(3).toString()).value_or(exchange::Outcome::NoReply);
    if (!column(4).isNull()) {
        ended.exceptionCode = static_cast<std::uint8_t>(column(4).toInt());
    }
    ended.roundTripMs = column(5).toDouble() / 1000.0;
    ended.endedAt = request.sentAt + std::chrono::duration_cast<exchange::WallClock::duration>(
                                         std::chrono::microseconds(column(5).toLongLong()));
    if (ended.outcome == exchange::Outcome::Ok && !column(7).isNull()) {
        ended.payload = readingsOf(column(7).toByteArray(), request.firstField());
    }
    return ended;
}

// The first exchange of the record sent at or after `atMs`, by a search over the keys: they
// grow with the time the exchanges were sent. None when there is none, or on a read error.
std::optional<qint64> firstExchangeAtOrAfter(const QSqlDatabase& database, qint64 atMs) {
    QSqlQuery bounds(database);
    if (!bounds.exec(QStringLiteral("SELECT min(id), max(id) FROM exchange")) || !bounds.next() ||
        bounds.value(0).isNull()) {
        return std::nullopt;
    }
    qint64 low = bounds.value(0).toLongLong();
    qint64 high = bounds.value(1).toLongLong() + 1;
    QSqlQuery probe(database);
    probe.prepare(QStringLiteral("SELECT id, at FROM exchange WHERE id >= ? ORDER BY id LIMIT 1"));
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        probe.addBindValue(middle);
        if (!probe.exec()) {
            return std::nullopt;
        }
        if (!probe.next()) {
            high = middle;
        } else if (probe.value(1).toLongLong() < atMs) {
            low = probe.value(0).toLongLong() + 1;
        } else {
            high = middle;
        }
        probe.finish();
    }
    return low;
}

// The purposes replayed to the trend: the main window's register reads and writes.
QStringList replayedPurposes() {
    QStringList tokens;
    for (const exchange::PurposeFacts& facts : exchange::allPurposes()) {
        if (facts.sender == exchange::Sender::MainWindow &&
            (facts.reply == exchange::ReplyShape::Registers ||
             facts.reply == exchange::ReplyShape::WriteEcho)) {
            tokens << exchange::purposeToken(facts.purpose);
        }
    }
    return tokens;
}

// "?, ?, ..." for the replayed purposes, and their words bound in that order.
QString replayedPurposeMarks() {
    QStringList marks;
    marks.fill(QStringLiteral("?"), replayedPurposes().size());
    return marks.join(QStringLiteral(", "));
}

void bindReplayedPurposes(QSqlQuery& query) {
    for (const QString& purpose : replayedPurposes()) {
        query.addBindValue(purpose);
    }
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
    query.prepare(QStringLiteral("SELECT ") + kExchangeColumns +
                  QStringLiteral(" WHERE e.visit_id = ? AND e.seq > ? AND e.purpose IN (%1)"
                                 " ORDER BY e.seq LIMIT ?")
                      .arg(replayedPurposeMarks()));
    query.addBindValue(visit);
    query.addBindValue(afterSeq);
    bindReplayedPurposes(query);
    query.addBindValue(limit);
    if (!query.exec()) {
        return std::nullopt;
    }
    ReplayedPart part;
    while (query.next()) {
        const exchange::Ended ended = endedOf(query, port, 0);
        observer.exchangeEnded(ended);
        ++part.handed;
        part.lastSeq = static_cast<qint64>(ended.request.id);
    }
    // A read that fails part-way ends the rows as the end of the session would.
    if (query.lastError().isValid()) {
        return std::nullopt;
    }
    part.complete = limit < 0 || part.handed < static_cast<std::size_t>(limit);
    return part;
}

std::optional<ReplayedPart> replaySpan(const QSqlDatabase& database, qint64 session, qint64 fromMs,
                                       qint64 toMs, exchange::Observer& observer, int limit,
                                       qint64 afterKey) {
    // The session's visits and their ports: few, read first.
    std::map<qint64, exchange::Request> ports;
    {
        QSqlQuery visits(database);
        visits.prepare(
            QStringLiteral("SELECT id, device, baud, com FROM visit WHERE session_id = ?"));
        visits.addBindValue(session);
        if (!visits.exec()) {
            return std::nullopt;
        }
        while (visits.next()) {
            exchange::Request& port = ports[visits.value(0).toLongLong()];
            port.device = visits.value(1).toString();
            port.baud = visits.value(2).toInt();
            port.comNumber = visits.value(3).toInt();
        }
    }
    const std::optional<qint64> first =
        afterKey >= 0 ? std::optional(afterKey + 1) : firstExchangeAtOrAfter(database, fromMs);
    if (!first) {
        return std::nullopt;
    }
    // From the first exchange on by the key, the span's rows only: "+" keeps the visit out of
    // the choice of index, which would read the whole session's exchanges.
    QSqlQuery query(database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT e.visit_id, e.id, ") + kExchangeColumns +
                  QStringLiteral(" WHERE e.id >= ? AND +e.visit_id IN"
                                 " (SELECT id FROM visit WHERE session_id = ?)"
                                 " AND e.purpose IN (%1) ORDER BY e.id LIMIT ?")
                      .arg(replayedPurposeMarks()));
    query.addBindValue(*first);
    query.addBindValue(session);
    bindReplayedPurposes(query);
    query.addBindValue(limit);
    if (!query.exec()) {
        return std::nullopt;
    }
    ReplayedPart part;
    bool pastSpan = false;
    while (query.next()) {
        if (query.value(3).toLongLong() >= toMs) {
            pastSpan = true;
            break;
        }
        observer.exchangeEnded(endedOf(query, ports[query.value(0).toLongLong()], 2));
        ++part.handed;
        part.lastSeq = query.value(1).toLongLong();
    }
    if (query.lastError().isValid()) {
        return std::nullopt;
    }
    part.complete = pastSpan || part.handed < static_cast<std::size_t>(limit);
    return part;
}

} // namespace kt::record
