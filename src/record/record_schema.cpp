#include "record/record_schema.h"

#include "record/record_statement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace kt::record {

namespace {

using Step = std::vector<const char*>;

// The start register of a read, bytes 2 and 3 of its request `e.request`, in SQL.
#define KT_HEX_DIGIT(n)                                                                            \
    "(instr('0123456789ABCDEF', substr(hex(substr(e.request, 3, 2)), " #n ", 1)) - 1)"
#define KT_START_REGISTER                                                                          \
    "(" KT_HEX_DIGIT(1) " * 4096 + " KT_HEX_DIGIT(2) " * 256 + " KT_HEX_DIGIT(                     \
        3) " * 16 + " KT_HEX_DIGIT(4) ")"
// The visit's reads of rows 0 to 8 from register 0 with function 3 (`visit` the row updated).
#define KT_COMPLETE_READS                                                                          \
    "exchange e JOIN reading r ON r.exchange_id = e.id WHERE e.visit_id = visit.id"                \
    " AND r.start_register = 0 AND substr(e.request, 2, 1) = x'03' AND length(r.raw) >= 18"

// Times are milliseconds since 1970 UTC. An exchange's `seq` is its request number within the
// session; summaries refer to exchanges by it. Readings keep the raw register values, two bytes
// each, big-endian, in reply order; the register table turns them into values and texts.
const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {
            "CREATE TABLE session(id INTEGER PRIMARY KEY, started_at INTEGER NOT NULL,"
            " utc_offset INTEGER NOT NULL, operator TEXT NOT NULL, tool_version TEXT NOT NULL)",
            "CREATE TABLE instrument(id INTEGER PRIMARY KEY, identity TEXT NOT NULL UNIQUE,"
            " device_info TEXT, com INTEGER, station INTEGER, name TEXT,"
            " joined_to INTEGER REFERENCES instrument(id))",
            "CREATE TABLE visit(id INTEGER PRIMARY KEY,"
            " session_id INTEGER NOT NULL REFERENCES session(id),"
            " instrument_id INTEGER NOT NULL REFERENCES instrument(id),"
            " com INTEGER, device TEXT, baud INTEGER, station INTEGER,"
            " first_seen INTEGER, last_seen INTEGER, exchanges INTEGER NOT NULL DEFAULT 0,"
            " writes INTEGER NOT NULL DEFAULT 0, as_found_seq INTEGER, as_left_seq INTEGER)",
            "CREATE INDEX visit_by_instrument ON visit(instrument_id, first_seen)",
            "CREATE INDEX visit_by_session ON visit(session_id)",
            "CREATE INDEX visit_by_time ON visit(first_seen)",
            "CREATE TABLE exchange(id INTEGER PRIMARY KEY,"
            " visit_id INTEGER NOT NULL REFERENCES visit(id), seq INTEGER NOT NULL,"
            " at INTEGER NOT NULL, purpose INTEGER NOT NULL, outcome INTEGER NOT NULL,"
            " exception INTEGER, round_trip_us INTEGER, request BLOB, reply BLOB)",
            "CREATE INDEX exchange_by_visit ON exchange(visit_id, seq)",
            "CREATE TABLE reading(exchange_id INTEGER PRIMARY KEY REFERENCES exchange(id),"
            " raw BLOB NOT NULL)",
            "CREATE TABLE parameter_write(exchange_id INTEGER PRIMARY KEY"
            " REFERENCES exchange(id), visit_id INTEGER NOT NULL, parameter INTEGER NOT NULL,"
            " typed REAL, sent INTEGER NOT NULL, answered INTEGER NOT NULL, confirmed INTEGER,"
            " read_back INTEGER, checked_by_seq INTEGER)",
            "CREATE INDEX write_by_visit ON parameter_write(visit_id)",
            "CREATE TABLE address_change(exchange_id INTEGER PRIMARY KEY"
            " REFERENCES exchange(id), visit_id INTEGER NOT NULL, from_station INTEGER,"
            " to_station INTEGER NOT NULL, answered INTEGER NOT NULL, confirmed INTEGER)",
            "CREATE TABLE device_info(exchange_id INTEGER PRIMARY KEY REFERENCES exchange(id),"
            " visit_id INTEGER NOT NULL, text TEXT NOT NULL)",
        },
        // A session's address changes and device information without a scan of its exchanges.
        {
            "CREATE INDEX address_change_by_visit ON address_change(visit_id)",
            "CREATE INDEX device_info_by_visit ON device_info(visit_id)",
        },
        // A reading keeps the register it starts at; as found and as left are reads of rows 0
        // to 8 from register 0 with function 3 only, and the last such read of a visit gives
        // each write its as-left; a write keeps the text typed; a correction of the record is
        // an edit with its time and the value it replaced. Earlier readings get their start
        // register from their request, and as-found and as-left reads that were no such read
        // are looked for again.
        {
            "ALTER TABLE reading ADD COLUMN start_register INTEGER NOT NULL DEFAULT 0",
            "UPDATE reading SET start_register = (SELECT " KT_START_REGISTER " FROM exchange e"
            " WHERE e.id = reading.exchange_id) WHERE exchange_id IN (SELECT id FROM exchange"
            " WHERE substr(request, 3, 2) <> x'0000')",
            "ALTER TABLE visit ADD COLUMN last_complete_seq INTEGER",
            "UPDATE visit SET as_found_seq = (SELECT min(e.seq) FROM " KT_COMPLETE_READS
            " AND e.seq < coalesce((SELECT min(x.seq) FROM exchange x JOIN parameter_write w"
            " ON w.exchange_id = x.id WHERE x.visit_id = visit.id), 9223372036854775807))"
            " WHERE as_found_seq IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " KT_COMPLETE_READS
            " AND e.seq = visit.as_found_seq)",
            "UPDATE visit SET as_left_seq = (SELECT max(e.seq) FROM " KT_COMPLETE_READS
            " AND e.seq > coalesce((SELECT max(x.seq) FROM exchange x JOIN parameter_write w"
            " ON w.exchange_id = x.id WHERE x.visit_id = visit.id), -1))"
            " WHERE as_left_seq IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " KT_COMPLETE_READS
            " AND e.seq = visit.as_left_seq)",
            "UPDATE visit SET last_complete_seq = as_left_seq",
            "UPDATE visit SET last_complete_seq = (SELECT max(e.seq) FROM " KT_COMPLETE_READS ")"
            " WHERE last_complete_seq IS NULL AND writes > 0",
            "ALTER TABLE parameter_write ADD COLUMN typed_text TEXT",
            "CREATE TABLE edit(id INTEGER PRIMARY KEY, at INTEGER NOT NULL,"
            " utc_offset INTEGER NOT NULL, editor TEXT NOT NULL, what TEXT NOT NULL,"
            " session_id INTEGER REFERENCES session(id),"
            " instrument_id INTEGER REFERENCES instrument(id), previous TEXT, value TEXT)",
            "CREATE INDEX edit_by_session ON edit(session_id)",
            "CREATE INDEX edit_by_instrument ON edit(instrument_id)",
        },
        // Calibrations against a reference. A run holds what its instruments share: the
        // reference (typed values, or a reference station), the standard it traces to, the
        // decision rule with its tolerances; each instrument's calibration has a report number
        // of its own and one row per reading. Quantities and verdicts are the command line's
        // words (temperature, ..., pass, fail); an instrument that never answered has none in
        // the instrument table. A calibrated instrument outlives pruning; a pruned session
        // leaves its calibrations without a session.
        {
            "CREATE TABLE calibration_run(id INTEGER PRIMARY KEY,"
            " session_id INTEGER REFERENCES session(id), started_at INTEGER NOT NULL,"
            " ended_at INTEGER NOT NULL, utc_offset INTEGER NOT NULL, operator TEXT NOT NULL,"
            " device TEXT NOT NULL, com INTEGER NOT NULL, baud INTEGER NOT NULL,"
            " reference_station INTEGER, reference_device_info TEXT NOT NULL,"
            " standard_name TEXT NOT NULL, standard_serial TEXT NOT NULL,"
            " standard_certificate TEXT NOT NULL, standard_due TEXT NOT NULL,"
            " standard_past_due INTEGER NOT NULL, decision_rule TEXT NOT NULL,"
            " settle_seconds INTEGER NOT NULL, adjusted INTEGER NOT NULL)",
            "CREATE TABLE calibration_limit(run_id INTEGER NOT NULL"
            " REFERENCES calibration_run(id), quantity TEXT NOT NULL, typed_reference REAL,"
            " tolerance REAL NOT NULL, PRIMARY KEY(run_id, quantity))",
            "CREATE TABLE calibration(id INTEGER PRIMARY KEY,"
            " run_id INTEGER NOT NULL REFERENCES calibration_run(id),"
            " report_number TEXT NOT NULL UNIQUE,"
            " instrument_id INTEGER REFERENCES instrument(id), station INTEGER NOT NULL,"
            " device_info TEXT NOT NULL, instrument_name TEXT NOT NULL,"
            " answered INTEGER NOT NULL, scaling_as_found REAL, scaling_as_left REAL,"
            " verdict TEXT NOT NULL)",
            "CREATE INDEX calibration_by_run ON calibration(run_id)",
            "CREATE INDEX calibration_by_instrument ON calibration(instrument_id)",
            "CREATE TABLE calibration_reading(calibration_id INTEGER NOT NULL"
            " REFERENCES calibration(id), quantity TEXT NOT NULL,"
            " found_reference REAL NOT NULL, found_reading REAL NOT NULL,"
            " found_error REAL NOT NULL, found_verdict TEXT NOT NULL,"
            " correction_before REAL NOT NULL, correction_proposed REAL,"
            " correction_written REAL, correction_confirmed INTEGER NOT NULL,"
            " correction_refusal TEXT NOT NULL, correction_after REAL, left_reference REAL,"
            " left_reading REAL, left_error REAL, left_verdict TEXT,"
            " error_grew INTEGER NOT NULL, PRIMARY KEY(calibration_id, quantity))",
            "CREATE TRIGGER calibrated_instrument_kept BEFORE DELETE ON instrument"
            " WHEN EXISTS (SELECT 1 FROM calibration WHERE instrument_id = OLD.id)"
            " BEGIN SELECT RAISE(IGNORE); END",
            "CREATE TRIGGER calibration_session_pruned AFTER DELETE ON session"
            " BEGIN UPDATE calibration_run SET session_id = NULL WHERE session_id = OLD.id; END",
        },
        // A line that went away during a session ("线路中断"), with its time and port.
        {
            "CREATE TABLE line_loss(id INTEGER PRIMARY KEY,"
            " session_id INTEGER NOT NULL REFERENCES session(id), at INTEGER NOT NULL,"
            " com INTEGER, device TEXT, baud INTEGER)",
            "CREATE INDEX line_loss_by_session ON line_loss(session_id)",
            "CREATE TRIGGER line_loss_session_pruned AFTER DELETE ON session"
            " BEGIN DELETE FROM line_loss WHERE session_id = OLD.id; END",
        },
        // An exchange names its purpose and its outcome by their file words ("poll", "no-reply"),
        // as the traffic log does, so that a purpose added later reinterprets no row kept
        // before; earlier rows held the numbers of the six purposes and seven outcomes of then.
        // (The columns keep their declared type: SQLite keeps a word there as text.)
        {
            "UPDATE exchange SET purpose = CASE purpose WHEN 0 THEN 'read' WHEN 1 THEN 'poll'"
            " WHEN 2 THEN 'write' WHEN 3 THEN 'address-read' WHEN 4 THEN 'address-change'"
            " WHEN 5 THEN 'device-info' ELSE purpose END,"
            " outcome = CASE outcome WHEN 0 THEN 'ok' WHEN 1 THEN 'crc-error'"
            " WHEN 2 THEN 'wrong-station' WHEN 3 THEN 'wrong-function' WHEN 4 THEN 'exception'"
            " WHEN 5 THEN 'short' WHEN 6 THEN 'no-reply' ELSE outcome END",
        },
        // A correction that made its reading worse is written back: the value restored (the
        // correction as found) and whether it was echoed and a read-back showed it. Whether a
        // write was echoed is kept (earlier rows: as confirmed, which took an echo then too).
        {
            "ALTER TABLE calibration_reading ADD COLUMN correction_echoed INTEGER",
            "UPDATE calibration_reading SET correction_echoed = correction_confirmed"
            " WHERE correction_written IS NOT NULL",
            "ALTER TABLE calibration_reading ADD COLUMN correction_restored REAL",
            "ALTER TABLE calibration_reading ADD COLUMN restore_confirmed INTEGER NOT NULL"
            " DEFAULT 0",
        },
        // A run that ended before its as-left comparison is kept as aborted, with the word of
        // its reason ("stopped", "line-lost", ...; none for a run that reached its end), and its
        // instruments get no report number: the calibration table is built again with the
        // number optional (still unique where given). Whether each comparison settled is kept
        // (earlier rows: settled, as they were printed).
        {
            "ALTER TABLE calibration_run ADD COLUMN aborted TEXT",
            "ALTER TABLE calibration_reading ADD COLUMN found_settled INTEGER NOT NULL DEFAULT 1",
            "ALTER TABLE calibration_reading ADD COLUMN left_settled INTEGER",
            "UPDATE calibration_reading SET left_settled = 1 WHERE left_verdict IS NOT NULL",
            "DROP TRIGGER calibrated_instrument_kept",
            "CREATE TABLE calibration_rebuilt(id INTEGER PRIMARY KEY,"
            " run_id INTEGER NOT NULL REFERENCES calibration_run(id),"
            " report_number TEXT UNIQUE,"
            " instrument_id INTEGER REFERENCES instrument(id), station INTEGER NOT NULL,"
            " device_info TEXT NOT NULL, instrument_name TEXT NOT NULL,"
            " answered INTEGER NOT NULL, scaling_as_found REAL, scaling_as_left REAL,"
            " verdict TEXT NOT NULL)",
            "INSERT INTO calibration_rebuilt SELECT id, run_id, report_number, instrument_id,"
            " station, device_info, instrument_name, answered, scaling_as_found, scaling_as_left,"
            " verdict FROM calibration",
            "DROP TABLE calibration",
            "ALTER TABLE calibration_rebuilt RENAME TO calibration",
            "CREATE INDEX calibration_by_run ON calibration(run_id)",
            "CREATE INDEX calibration_by_instrument ON calibration(instrument_id)",
            "CREATE TRIGGER calibrated_instrument_kept BEFORE DELETE ON instrument"
            " WHEN EXISTS (SELECT 1 FROM calibration WHERE instrument_id = OLD.id)"
            " BEGIN SELECT RAISE(IGNORE); END",
        },
    };
    return all;
}

#undef KT_COMPLETE_READS
#undef KT_START_REGISTER
#undef KT_HEX_DIGIT

bool run(QSqlDatabase& database, const QString& statement, QString* error, int* code) {
    QSqlQuery query(database);
    if (query.exec(statement)) {
        return true;
    }
    *error = query.lastError().text();
    *code = sqliteCode(query.lastError().nativeErrorCode());
    return false;
}

} // namespace

int schemaVersion() {
    return static_cast<int>(steps().size());
}

bool migrate(QSqlDatabase& database, QString* error, int upTo, int* code) {
    int ignoredCode = 0;
    code = code != nullptr ? code : &ignoredCode;
    *code = 0;
    QSqlQuery version(database);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        *error = version.lastError().text();
        *code = sqliteCode(version.lastError().nativeErrorCode());
        return false;
    }
    const int current = version.value(0).toInt();
    version.finish();
    if (current > schemaVersion()) {
        *error =
            QStringLiteral("schema version %1 is newer than %2").arg(current).arg(schemaVersion());
        return false;
    }
    for (int step = current; step < upTo; ++step) {
        if (!run(database, QStringLiteral("BEGIN IMMEDIATE"), error, code)) {
            return false;
        }
        bool applied = true;
        for (const char* statement : steps()[static_cast<std::size_t>(step)]) {
            applied = applied && run(database, QString::fromLatin1(statement), error, code);
        }
        applied = applied && run(database, QStringLiteral("PRAGMA user_version = %1").arg(step + 1),
                                 error, code);
        if (!applied || !run(database, QStringLiteral("COMMIT"), error, code)) {
            QString ignored;
            int ignoredRollback = 0;
            run(database, QStringLiteral("ROLLBACK"), &ignored, &ignoredRollback);
            return false;
        }
    }
    return true;
}

} // namespace kt::record
