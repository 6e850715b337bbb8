/*
 * Turns the rows of the record database into plain structs: a list of instruments, short lines per
 * session, and complete sessions. The three loaders of complete sessions append their own WHERE
 * clause to one shared SELECT, run it and hand the query to a common reader, which takes columns
 * by position and then fetches the details of each visit. An instrument entry may be joined to
 * another; the instrument list and the per-instrument lookups follow that link one step, so the
 * sessions of both appear together. When a main query fails, the caller gets an empty result, just
 * as when no row matches.
 */
#include "record/record_queries.h"

#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"
#include "record/recorder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

namespace kt::record {

namespace {

// The context has to equal the one given to QT_TRANSLATE_NOOP at the call sites, or the lookup
// misses and the source text is returned.
QString translated(const char* text) {
    return QCoreApplication::translate("kt::record", text);
}

// Keeps three states apart: NULL means no value was read back, 0 that it differed, any other
// number that it was confirmed. The NULL test comes first because toInt() would turn NULL into 0
// and so into No.
Confirmed confirmedOf(const QVariant& value) {
    if (value.isNull()) {
        return Confirmed::Unread;
    }
    return value.toInt() != 0 ? Confirmed::Yes : Confirmed::No;
}

// Finds the exchange by visit and sequence number together and decodes its reading. A NULL `seq`,
// an exchange without a reading and a failed query all give no snapshot.
std::optional<RegisterSnapshot> snapshot(const QSqlDatabase& database, qint64 visit,
                                         const QVariant& seq) {
    if (seq.isNull()) {
        return std::nullopt;
    }
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT e.at, r.raw FROM exchange e JOIN reading r ON"
                                 " r.exchange_id = e.id WHERE e.visit_id = ? AND e.seq = ?"));
    query.addBindValue(visit);
    query.addBindValue(seq);
    if (!query.exec() || !query.next()) {
        return std::nullopt;
    }
    const QByteArray raw = query.value(1).toByteArray();
    // Each row takes two bytes, so a shorter blob could not fill all rows and counts as no
    // snapshot; bytes beyond the last row are ignored.
    if (raw.size() < 2 * kRecordedRows) {
        return std::nullopt;
    }
    RegisterSnapshot result;
    result.at = query.value(0).toLongLong();
    for (int row = 0; row < kRecordedRows; ++row) {
        // High byte first: the bytes 0x01 0x2C give 0x012C, which is 300. The cast to quint8 keeps
        // a byte of 0x80 or more from being sign-extended where char is signed, which would set
        // all the upper bits.
        result.raw[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(
            static_cast<quint8>(raw[2 * row]) << 8 | static_cast<quint8>(raw[2 * row + 1]));
    }
    return result;
}

} // namespace

// `entry` is pasted into the SQL as text, so it must be an alias chosen in code. With entry 7
// joined to 3, the subquery reads the serial number of 3; an entry with no join reads its own. The
// outer coalesce turns a NULL serial number into ''.
QString serialOfEntry(const QString& entry) {
    return QStringLiteral("coalesce((SELECT root.serial_number FROM instrument root"
                          " WHERE root.id = coalesce(%1.joined_to, %1.id)), '')")
        .arg(entry);
}

namespace {

// The column order is a contract with sessionsFrom, which reads indexes 0 to 18; a new column
// belongs at the end, or the indexes there must move too. The device information is the newest
// non-empty text of the visit, else that of the instrument entry, else ''. The trailing space lets
// callers append their WHERE directly.
const QString kSessionColumns =
    QStringLiteral(
        "SELECT v.id, v.session_id, v.instrument_id, s.started_at, s.utc_offset, s.operator,"
        " s.tool_version, v.com, v.device, v.baud, v.station, v.first_seen, v.last_seen,"
        " v.exchanges, v.as_found_seq, v.as_left_seq, coalesce((SELECT text FROM device_info d"
        " WHERE d.visit_id = v.id AND d.text <> '' ORDER BY d.exchange_id DESC LIMIT 1),"
        " i.device_info, ''), v.last_complete_seq, %1 FROM visit v"
        " JOIN session s ON s.id = v.session_id JOIN instrument i ON i.id = v.instrument_id ")
        .arg(serialOfEntry(QStringLiteral("i")));

// The entry `i` and those joined to it, as `m`.
const QString kJoinedEntries = QStringLiteral("instrument m ON m.id = i.id OR m.joined_to = i.id");

// When an instrument was seen: its visits, and its calibrations, which reach the line past the
// visits (as visits that wrote nothing and belong to no session of their own).
const QString kSightings = QStringLiteral(
    "(SELECT instrument_id, first_seen, last_seen, writes, session_id FROM visit"
    " UNION ALL SELECT c.instrument_id, r.started_at, r.ended_at, 0, NULL FROM calibration c"
    " JOIN calibration_run r ON r.id = c.run_id WHERE c.instrument_id IS NOT NULL)");

// Expects a query built on kSessionColumns and already executed, and keeps its row order. The
// first loop fills the visit's own fields and snapshots, the second adds the lists, with four more
// queries per session.
std::vector<SessionRecord> sessionsFrom(const QSqlDatabase& database, QSqlQuery& query) {
    std::vector<SessionRecord> sessions;
    while (query.next()) {
        SessionRecord record;
        record.visitId = query.value(0).toLongLong();
        record.sessionId = query.value(1).toLongLong();
        record.instrumentId = query.value(2).toLongLong();
        record.startedAt = query.value(3).toLongLong();
        record.utcOffset = query.value(4).toInt();
        record.operatorName = query.value(5).toString();
        record.toolVersion = query.value(6).toString();
        record.com = query.value(7).toInt();
        record.device = query.value(8).toString();
        record.baud = query.value(9).toInt();
        record.station = query.value(10).toInt();
        record.firstSeen = query.value(11).toLongLong();
        record.lastSeen = query.value(12).toLongLong();
        record.exchanges = query.value(13).toInt();
        record.asFound = snapshot(database, record.visitId, query.value(14));
        record.asLeft = snapshot(database, record.visitId, query.value(15));
        record.deviceInfo = query.value(16).toString();
        record.lastComplete = snapshot(database, record.visitId, query.value(17));
        // Follows the decoded snapshot, not the column: if the reading could not be loaded, the
        // number is -1 even though the column holds one, so the two fields always agree.
        record.lastCompleteSeq = record.lastComplete ? query.value(17).toLongLong() : -1;
        record.serialNumber = query.value(18).toString();
        sessions.push_back(record);
    }
    for (SessionRecord& record : sessions) {
        QSqlQuery writes(database);
        writes.prepare(QStringLiteral(
            "SELECT e.at, w.parameter, w.typed, w.sent, w.answered, w.confirmed, w.read_back,"
            " e.seq, w.typed_text FROM parameter_write w JOIN exchange e ON e.id = w.exchange_id"
            " WHERE w.visit_id = ? ORDER BY w.exchange_id"));
        writes.addBindValue(record.visitId);
        writes.exec();
        while (writes.next()) {
            WriteEntry write;
            write.at = writes.value(0).toLongLong();
            write.parameter = writes.value(1).toInt();
            write.typed = writes.value(2).toDouble();
            write.sent = writes.value(3).toInt();
            write.answered = writes.value(4).toInt() != 0;
            write.confirmed = confirmedOf(writes.value(5));
            // Left unset for NULL, so that a value of 0 read back stays distinct from nothing read
            // back.
            if (!writes.value(6).isNull()) {
                write.readBack = writes.value(6).toInt();
            }
            write.seq = writes.value(7).toLongLong();
            // The fallback formats the stored number, so its spelling may differ from what was
            // typed: 12.50 comes out as 12.5.
            write.typedText = writes.value(8).isNull() ? QString::number(write.typed)
                                                       : writes.value(8).toString();
            record.writes.push_back(write);
        }
        QSqlQuery addresses(database);
        addresses.prepare(QStringLiteral(
            "SELECT e.at, a.from_station, a.to_station, a.answered, a.confirmed FROM"
            " address_change a JOIN exchange e ON e.id = a.exchange_id WHERE a.visit_id = ?"
            " ORDER BY a.exchange_id"));
        addresses.addBindValue(record.visitId);
        addresses.exec();
        while (addresses.next()) {
            // Filled by position, so the order of the selected columns must follow the order of
            // the fields in AddressEntry.
            record.addressChanges.push_back({addresses.value(0).toLongLong(),
                                             addresses.value(1).toInt(), addresses.value(2).toInt(),
                                             addresses.value(3).toInt() != 0,
                                             confirmedOf(addresses.value(4))});
        }
        QSqlQuery losses(database);
        // Losses are looked up by session and port, not by visit, so two instruments on the same
        // port in one session list the same losses.
        losses.prepare(QStringLiteral(
            "SELECT at FROM line_loss WHERE session_id = ? AND com = ? ORDER BY at"));
        losses.addBindValue(record.sessionId);
        losses.addBindValue(record.com);
        losses.exec();
        while (losses.next()) {
            record.lineLosses.push_back(losses.value(0).toLongLong());
        }
        QSqlQuery edits(database);
        // An edit that matches both the session and the instrument still appears once, as OR
        // selects the row a single time. The instrument here is the entry the visit is stored
        // under, not the one that entry may be joined to.
        edits.prepare(QStringLiteral(
            "SELECT at, utc_offset, editor, what, coalesce(previous, ''), coalesce(value, '')"
            " FROM edit WHERE session_id = ? OR instrument_id = ? ORDER BY id"));
        edits.addBindValue(record.sessionId);
        edits.addBindValue(record.instrumentId);
        edits.exec();
        while (edits.next()) {
            record.edits.push_back({edits.value(0).toLongLong(), edits.value(1).toInt(),
                                    edits.value(2).toString(), edits.value(3).toString(),
                                    edits.value(4).toString(), edits.value(5).toString()});
        }
    }
    return sessions;
}

} // namespace

QString InstrumentSummary::title() const {
    const QString named =
        !name.isEmpty() ? name
        : !deviceInfo.isEmpty()
            ? deviceInfo
            : translated(QT_TRANSLATE_NOOP("kt::record", "COM%1 站号 %2")).arg(com).arg(station);
    // Both texts go into one arg() call, which substitutes in a single pass; with chained calls, a
    // name containing "%2" would itself be replaced by the serial number.
    return serialNumber.isEmpty() ? named
                                  : translated(QT_TRANSLATE_NOOP("kt::record", "%1（仪表编号 %2）"))
                                        .arg(named, serialNumber);
}

// at() throws for a row outside 0 to 8; a negative row becomes a huge index through the cast and
// throws as well.
QString RegisterSnapshot::text(int row) const {
    return registerText(row, raw.at(static_cast<std::size_t>(row)));
}

// No and Unread both count: writes with Yes, No and Unread give 2.
int SessionRecord::unconfirmedWrites() const {
    int count = 0;
    for (const WriteEntry& write : writes) {
        count += write.confirmed == Confirmed::Yes ? 0 : 1;
    }
    return count;
}

// The read must be later than the write, not merely exist: for a write with seq 40, a last
// complete read at 40 or 35 gives an empty text, one at 52 gives the row's text.
QString SessionRecord::asLeftOf(const WriteEntry& write) const {
    if (!lastComplete || lastCompleteSeq <= write.seq) {
        return {};
    }
    return lastComplete->text(protocol::kFirstParameterRow + write.parameter);
}

QString SessionRecord::timeText(qint64 at) const {
    // The offset is in seconds, as QTimeZone takes it: `at` 0 with an offset of 28800 gives
    // 1970-01-01T08:00:00+08:00, whatever zone this machine is in.
    return QDateTime::fromMSecsSinceEpoch(at, QTimeZone(utcOffset)).toString(Qt::ISODate);
}

QString SessionRecord::clockText(qint64 at) const {
    return QDateTime::fromMSecsSinceEpoch(at, QTimeZone(utcOffset))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Lists only entries that are not joined to another, and gathers under each the sightings of all
// entries joined to it. The filter acts before the grouping, so with a search the times and counts
// cover only the sightings that pass it, not the instrument's whole history.
std::vector<InstrumentSummary> instruments(const QSqlDatabase& database, const QString& search) {
    QString filter;
    QVariantList values;
    const QString wanted = search.trimmed();
    static const QRegularExpression datePattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // Both checks matter: the pattern demands the exact shape, and isValid() turns away a day such
    // as 2024-02-30, which is then searched for as ordinary text.
    if (const QDate day = QDate::fromString(wanted, Qt::ISODate);
        datePattern.match(wanted).hasMatch() && day.isValid()) {
        // Keeps sightings that overlap the day, so one from 23:50 to 00:10 is found under both
        // dates. The day runs from midnight to midnight in this machine's local time; taking the
        // start of the next day rather than adding 24 hours stays right when the clocks change.
        filter = QStringLiteral(" AND v.last_seen >= ? AND v.first_seen < ?");
        values = {day.startOfDay().toMSecsSinceEpoch(),
                  day.addDays(1).startOfDay().toMSecsSinceEpoch()};
    } else if (!wanted.isEmpty()) {
        // The number of placeholders must equal the number of patterns bound below. Testing `m` as
        // well as `i` lets a joined entry's text find the entry it is shown under.
        filter = QStringLiteral(" AND (i.device_info LIKE ? OR i.name LIKE ? OR i.identity LIKE ?"
                                " OR m.device_info LIKE ? OR m.identity LIKE ?"
                                " OR m.serial_number LIKE ?)");
        const QString pattern = QLatin1Char('%') + wanted + QLatin1Char('%');
        values = {pattern, pattern, pattern, pattern, pattern, pattern};
    }
    QSqlQuery query(database);
    // Calibrations carry a NULL session, which count(DISTINCT ...) skips, and 0 writes; an
    // instrument known only from calibrations is therefore listed with 0 sessions. An entry with
    // no sighting at all drops out through the inner join.
    query.prepare(
        QStringLiteral("SELECT i.id, i.identity, coalesce(i.name, ''), coalesce(i.device_info, ''),"
                       " i.com, i.station, min(v.first_seen), max(v.last_seen), sum(v.writes),"
                       " count(DISTINCT v.session_id), %4"
                       " FROM instrument i JOIN %2 JOIN %3 v ON"
                       " v.instrument_id = m.id WHERE i.joined_to IS NULL%1 GROUP BY i.id"
                       " ORDER BY max(v.last_seen) DESC")
            .arg(filter, kJoinedEntries, kSightings, serialOfEntry(QStringLiteral("i"))));
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    std::vector<InstrumentSummary> result;
    if (!query.exec()) {
        return result;
    }
    while (query.next()) {
        InstrumentSummary summary;
        summary.id = query.value(0).toLongLong();
        summary.identity = query.value(1).toString();
        summary.name = query.value(2).toString();
        summary.deviceInfo = query.value(3).toString();
        summary.com = query.value(4).toInt();
        summary.station = query.value(5).toInt();
        summary.firstSeen = query.value(6).toLongLong();
        summary.lastSeen = query.value(7).toLongLong();
        summary.writes = query.value(8).toInt();
        summary.sessions = query.value(9).toInt();
        summary.serialNumber = query.value(10).toString();
        result.push_back(summary);
    }
    return result;
}

std::vector<SessionRecord> sessionsOf(const QSqlDatabase& database, qint64 instrument) {
    QSqlQuery query(database);
    query.prepare(kSessionColumns +
                  QStringLiteral("WHERE v.instrument_id IN (SELECT id FROM instrument WHERE id = ?"
                                 " OR joined_to = ?) ORDER BY v.first_seen DESC"));
    query.addBindValue(instrument);
    query.addBindValue(instrument);
    if (!query.exec()) {
        return {};
    }
    return sessionsFrom(database, query);
}

// Counts the writes inside SQL instead of loading whole sessions. The coalesce makes a NULL
// confirmation count as unconfirmed, in step with SessionRecord::unconfirmedWrites, and the order
// is that of sessionsOf.
std::vector<SessionLine> sessionLinesOf(const QSqlDatabase& database, qint64 instrument) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "SELECT v.id, v.first_seen, s.operator, (SELECT count(*) FROM parameter_write w WHERE"
        " w.visit_id = v.id), (SELECT count(*) FROM parameter_write w WHERE w.visit_id = v.id"
        " AND coalesce(w.confirmed, 0) = 0) FROM visit v JOIN session s ON s.id = v.session_id"
        " WHERE v.instrument_id IN (SELECT id FROM instrument WHERE id = ? OR joined_to = ?)"
        " ORDER BY v.first_seen DESC"));
    query.addBindValue(instrument);
    query.addBindValue(instrument);
    std::vector<SessionLine> lines;
    if (!query.exec()) {
        return lines;
    }
    while (query.next()) {
        lines.push_back({query.value(0).toLongLong(), query.value(1).toLongLong(),
                         query.value(2).toString(), query.value(3).toInt(),
                         query.value(4).toInt()});
    }
    return lines;
}

std::optional<SessionRecord> sessionOfVisit(const QSqlDatabase& database, qint64 visit) {
    QSqlQuery query(database);
    query.prepare(kSessionColumns + QStringLiteral("WHERE v.id = ?"));
    query.addBindValue(visit);
    if (!query.exec()) {
        return std::nullopt;
    }
    std::vector<SessionRecord> sessions = sessionsFrom(database, query);
    if (sessions.empty()) {
        return std::nullopt;
    }
    // front() yields an lvalue, so without the move the whole record with its lists would be
    // copied into the optional.
    return std::move(sessions.front());
}

// `since` is compared with the end of the visit, so one that began earlier but was still seen at
// or after that moment is included.
std::vector<SessionRecord> sessionsWithWrites(const QSqlDatabase& database, qint64 since) {
    QSqlQuery query(database);
    query.prepare(kSessionColumns +
                  QStringLiteral("WHERE v.writes > 0 AND v.last_seen >= ? ORDER BY v.first_seen"));
    query.addBindValue(since);
    if (!query.exec()) {
        return {};
    }
    return sessionsFrom(database, query);
}

// Fixed words that do not pass through translation, unlike confirmedWords. Unread leaves the
// switch and shares the final return, so every path returns a value.
QString confirmedToken(Confirmed confirmed) {
    switch (confirmed) {
    case Confirmed::Yes:
        return QStringLiteral("yes");
    case Confirmed::No:
        return QStringLiteral("no");
    case Confirmed::Unread:
        break;
    }
    return QStringLiteral("unread");
}

QString confirmedWords(Confirmed confirmed) {
    switch (confirmed) {
    case Confirmed::Yes:
        return translated(QT_TRANSLATE_NOOP("kt::record", "已确认"));
    case Confirmed::No:
        return translated(QT_TRANSLATE_NOOP("kt::record", "未确认（读回值不同）"));
    case Confirmed::Unread:
        break;
    }
    return translated(QT_TRANSLATE_NOOP("kt::record", "未读回确认"));
}

} // namespace kt::record
