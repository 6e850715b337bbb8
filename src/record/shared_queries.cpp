/*
 * Reads the instruments, sessions and calibrations of every bench over one server connection.
 * prepareBenchViews must have run on that connection, as the other two functions query its
 * temporary views instrument_now and visit_now. sharedInstruments lists all benches together,
 * while sharedInstrumentRecord reads one instrument: it sets the connection's bench setting, which
 * narrows the views named like the file's tables to one bench, and then uses the file's own
 * queries on them.
 */
#include "record/shared_queries.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace kt::record {

namespace {

// The bench whose rows the connection's views hold.
const QString kBenchSetting = QStringLiteral("kt4400r.bench");

bool failed(const QSqlQuery& query, QString* error) {
    *error = query.lastError().text();
    return false;
}

} // namespace

bool prepareBenchViews(QSqlDatabase& server, QString* error) {
    QSqlQuery query(server);
    // current_setting raises an error for a custom name that was never set, so the setting gets a
    // value before any view is read. The `false` makes it last for the session and not just for
    // one transaction.
    if (!query.exec(QStringLiteral("SELECT set_config('%1', '', false)").arg(kBenchSetting))) {
        return failed(query, error);
    }
    // Rows are never updated on the server: an entry's name and join are its latest edits, a
    // visit's instrument its latest state. The temporary schema comes first in a connection's
    // search path, so the file's queries find the bench's views under the file's names.
    const QString bench =
        QStringLiteral(" WHERE bench::text = current_setting('%1')").arg(kBenchSetting);
    // The order matters: the view instrument reads instrument_now, which must exist by then. In
    // the name, the inner coalesce turns an edit to NULL into an empty text, so a cleared name
    // stays cleared; without it the outer coalesce would bring back the name in the instrument's
    // row.
    QStringList views{
        QStringLiteral(
            "instrument_now AS SELECT i.bench, i.bench_name, i.id, i.identity, i.device_info,"
            " i.com, i.station, coalesce((SELECT coalesce(e.value, '') FROM kt4400r.edit e"
            " WHERE e.bench = i.bench AND e.instrument_id = i.id AND e.what = 'name' ORDER BY"
            " e.id DESC LIMIT 1), i.name) AS name, coalesce((SELECT e.value::bigint FROM"
            " kt4400r.edit e WHERE e.bench = i.bench AND e.instrument_id = i.id AND e.what ="
            " 'join' ORDER BY e.id DESC LIMIT 1), i.joined_to) AS joined_to"
            " FROM kt4400r.instrument i"),
        QStringLiteral(
            "visit_now AS SELECT v.bench, v.id, v.session_id, v.first_seen, coalesce((SELECT"
            " s.instrument_id FROM kt4400r.visit_state s WHERE s.bench = v.bench AND s.visit_id"
            " = v.id ORDER BY s.exchanges DESC LIMIT 1), v.instrument_id) AS instrument_id"
            " FROM kt4400r.visit v"),
        QStringLiteral("instrument AS SELECT * FROM instrument_now") + bench};
    for (const char* table :
         {"calibration_run", "calibration_limit", "calibration", "calibration_reading"}) {
        // The source table is named with its schema because the view takes the same name in the
        // temporary schema. One arg fills both places of %1.
        views << QStringLiteral("%1 AS SELECT * FROM kt4400r.%1").arg(QLatin1String(table)) + bench;
    }
    for (const QString& view : views) {
        // A plain CREATE fails when the view exists, so this function can succeed only once per
        // connection.
        if (!query.exec(QStringLiteral("CREATE TEMPORARY VIEW ") + view)) {
            return failed(query, error);
        }
    }
    return true;
}

// In the query, i is an entry joined to no other, m runs over i and the entries joined to it, and
// t over their visits and calibrations. With entry 8 joined to entry 5, only 5 is listed, with the
// first and last times and the sessions of both. Calibrations bring a NULL session, which
// count(DISTINCT) skips. The inner join leaves out an entry for which t has no rows.
bool sharedInstruments(const QSqlDatabase& server, const QString& search,
                       std::vector<SharedInstrument>* result, QString* error) {
    QSqlQuery query(server);
    query.setForwardOnly(true);
    // An entry with the sessions and calibrations of the entries joined to it.
    query.prepare(QStringLiteral(
        "SELECT i.bench::text, i.bench_name, i.id, i.identity, coalesce(i.name, ''),"
        " coalesce(i.device_info, ''), coalesce(i.com, 0), coalesce(i.station, 0), min(t.at),"
        " max(t.at), count(DISTINCT t.session_id) FROM instrument_now i JOIN instrument_now m"
        " ON m.bench = i.bench AND (m.id = i.id OR m.joined_to = i.id) JOIN (SELECT bench,"
        " instrument_id, first_seen AS at, session_id FROM visit_now UNION ALL SELECT c.bench,"
        " c.instrument_id, r.started_at, NULL FROM kt4400r.calibration c JOIN"
        " kt4400r.calibration_run r ON r.bench = c.bench AND r.id = c.run_id) t ON t.bench ="
        " m.bench AND t.instrument_id = m.id WHERE i.joined_to IS NULL GROUP BY i.bench,"
        " i.bench_name, i.id, i.identity, i.name, i.device_info, i.com, i.station"
        " ORDER BY max(t.at) DESC"));
    if (!query.exec()) {
        return failed(query, error);
    }
    // Cleared only after the query has run, so a failure leaves the caller's earlier list.
    result->clear();
    while (query.next()) {
        SharedInstrument instrument;
        instrument.bench = query.value(0).toString();
        instrument.benchName = query.value(1).toString();
        InstrumentSummary& entry = instrument.entry;
        entry.id = query.value(2).toLongLong();
        entry.identity = query.value(3).toString();
        entry.name = query.value(4).toString();
        entry.deviceInfo = query.value(5).toString();
        entry.com = query.value(6).toInt();
        entry.station = query.value(7).toInt();
        entry.firstSeen = query.value(8).toLongLong();
        entry.lastSeen = query.value(9).toLongLong();
        entry.sessions = query.value(10).toInt();
        // The search looks at the listed entry's own texts: an entry joined to it is not found by
        // its separate name.
        if (search.isEmpty() || entry.name.contains(search, Qt::CaseInsensitive) ||
            entry.deviceInfo.contains(search, Qt::CaseInsensitive) ||
            instrument.benchName.contains(search, Qt::CaseInsensitive)) {
            result->push_back(instrument);
        }
    }
    return true;
}

// The caller fills record->instrument, whose bench and id choose what is read. On false, some of
// the lists may already have been replaced.
bool sharedInstrumentRecord(QSqlDatabase& server, SharedInstrumentRecord* record, QString* error) {
    const SharedInstrument& instrument = record->instrument;
    QSqlQuery query(server);
    // A write without a check counts as unconfirmed, the missing value becoming 0. With confirmed
    // 0 at checked_by_seq 4 and 1 at 9, the check at 9 decides and the write is not counted.
    query.setForwardOnly(true);
    // A write is unconfirmed unless its latest check confirmed it, as in the file.
    query.prepare(QStringLiteral(
        "SELECT v.id, v.first_seen, coalesce((SELECT e.value FROM kt4400r.edit e WHERE"
        " e.bench = s.bench AND e.session_id = s.id AND e.what = 'operator' ORDER BY e.id DESC"
        " LIMIT 1), s.operator), (SELECT count(*) FROM kt4400r.parameter_write w WHERE"
        " w.bench = v.bench AND w.visit_id = v.id), (SELECT count(*) FROM"
        " kt4400r.parameter_write w WHERE w.bench = v.bench AND w.visit_id = v.id AND"
        " coalesce((SELECT c.confirmed FROM kt4400r.write_check c WHERE c.bench = w.bench AND"
        " c.exchange_id = w.exchange_id ORDER BY c.checked_by_seq DESC LIMIT 1), 0) = 0)"
        " FROM visit_now v JOIN kt4400r.session s ON s.bench = v.bench AND s.id ="
        " v.session_id WHERE v.bench::text = ? AND v.instrument_id IN (SELECT id FROM"
        " instrument_now WHERE bench::text = ? AND (id = ? OR joined_to = ?))"
        " ORDER BY v.first_seen DESC"));
    query.addBindValue(instrument.bench);
    query.addBindValue(instrument.bench);
    query.addBindValue(instrument.entry.id);
    query.addBindValue(instrument.entry.id);
    if (!query.exec()) {
        return failed(query, error);
    }
    record->sessions.clear();
    while (query.next()) {
        record->sessions.push_back({query.value(0).toLongLong(), query.value(1).toLongLong(),
                                    query.value(2).toString(), query.value(3).toInt(),
                                    query.value(4).toInt()});
    }
    // Points the bench views at this bench. This has to come before the calls below: they are
    // given only an id or a report number, and the setting would still name the bench of the
    // instrument read before.
    query.prepare(QStringLiteral("SELECT set_config(?, ?, false)"));
    query.addBindValue(kBenchSetting);
    query.addBindValue(instrument.bench);
    if (!query.exec()) {
        return failed(query, error);
    }
    record->calibrations = calibrations(server, instrument.entry.id);
    record->certificates.clear();
    // Keeps certificates and calibrations in step, entry for entry; one that cannot be read fails
    // the whole record.
    for (const CalibrationSummary& summary : record->calibrations) {
        auto certificate = readCalibration(server, summary.reportNumber);
        if (!certificate) {
            *error = QStringLiteral("calibration %1 cannot be read").arg(summary.reportNumber);
            return false;
        }
        record->certificates.push_back(std::move(*certificate));
    }
    return true;
}

} // namespace kt::record
