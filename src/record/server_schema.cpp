/*
 * Keeps the layout of the shared record's schema as a list of steps, and brings a server up to it.
 * migrateServer reads the version the server has recorded, compares it with the number of steps
 * here, and applies the ones that are lacking inside one transaction, under a lock that benches
 * share. The version is read again once the lock is held, and that second reading decides which
 * steps run. sharedTables describes the same tables for sending, so its names and keys must agree
 * with the columns the steps create.
 */
#include "record/server_schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kt::record {

namespace {

using Step = std::vector<const char*>;

// The columns are the file's, of the same names (times in ms since 1970 UTC, raw register
// values as bytes), behind the bench's UUID; a row's bench name is the bench's name when it was
// sent. Columns the file keeps changing (a visit's counts, a write's later confirmation) are
// not kept: the exchanges give them.
const std::vector<Step>& steps() {
    // The step at index i takes a server from version i to i + 1. A server that has recorded a
    // step never runs it again, so a change to the layout goes in as a new step at the end;
    // editing or reordering earlier ones would leave existing servers different from new ones. The
    // keys begin with the bench's UUID because two benches' files can use the same ids. No table
    // declares a foreign key, so the server does not itself check that a row's parent is there.
    static const std::vector<Step> all = {
        {
            "CREATE TABLE kt4400r.bench(uuid uuid PRIMARY KEY,"
            " code integer GENERATED ALWAYS AS IDENTITY UNIQUE, name text NOT NULL,"
            " registered_at timestamptz NOT NULL DEFAULT now())",
            "CREATE TABLE kt4400r.session(bench uuid NOT NULL, bench_name text NOT NULL,"
            " id bigint NOT NULL, started_at bigint NOT NULL, utc_offset integer NOT NULL,"
            " operator text NOT NULL, tool_version text NOT NULL, PRIMARY KEY(bench, id))",
            "CREATE INDEX session_by_time ON kt4400r.session(started_at)",
            "CREATE TABLE kt4400r.instrument(bench uuid NOT NULL, bench_name text NOT NULL,"
            " id bigint NOT NULL, identity text NOT NULL, device_info text, com integer,"
            " station integer, name text, joined_to bigint, PRIMARY KEY(bench, id))",
            "CREATE TABLE kt4400r.visit(bench uuid NOT NULL, id bigint NOT NULL,"
            " session_id bigint NOT NULL, instrument_id bigint NOT NULL, com integer,"
            " device text, baud integer, station integer, first_seen bigint,"
            " PRIMARY KEY(bench, id))",
            "CREATE TABLE kt4400r.exchange(bench uuid NOT NULL, id bigint NOT NULL,"
            " visit_id bigint NOT NULL, seq bigint NOT NULL, at bigint NOT NULL,"
            " purpose text NOT NULL, outcome text NOT NULL, exception integer,"
            " round_trip_us bigint, request bytea, reply bytea, PRIMARY KEY(bench, id))",
            "CREATE TABLE kt4400r.reading(bench uuid NOT NULL, exchange_id bigint NOT NULL,"
            " raw bytea NOT NULL, start_register integer NOT NULL,"
            " PRIMARY KEY(bench, exchange_id))",
            "CREATE TABLE kt4400r.parameter_write(bench uuid NOT NULL,"
            " exchange_id bigint NOT NULL, visit_id bigint NOT NULL, parameter integer NOT NULL,"
            " typed double precision, typed_text text, sent bigint NOT NULL,"
            " answered integer NOT NULL, PRIMARY KEY(bench, exchange_id))",
            "CREATE TABLE kt4400r.address_change(bench uuid NOT NULL,"
            " exchange_id bigint NOT NULL, visit_id bigint NOT NULL, from_station integer,"
            " to_station integer NOT NULL, answered integer NOT NULL,"
            " PRIMARY KEY(bench, exchange_id))",
            "CREATE TABLE kt4400r.device_info(bench uuid NOT NULL, exchange_id bigint NOT NULL,"
            " visit_id bigint NOT NULL, text text NOT NULL, PRIMARY KEY(bench, exchange_id))",
            "CREATE TABLE kt4400r.line_loss(bench uuid NOT NULL, bench_name text NOT NULL,"
            " id bigint NOT NULL, session_id bigint NOT NULL, at bigint NOT NULL,"
            " com integer, device text, baud integer, PRIMARY KEY(bench, id))",
            "CREATE TABLE kt4400r.edit(bench uuid NOT NULL, bench_name text NOT NULL,"
            " id bigint NOT NULL, at bigint NOT NULL, utc_offset integer NOT NULL,"
            " editor text NOT NULL, what text NOT NULL, session_id bigint,"
            " instrument_id bigint, previous text, value text, PRIMARY KEY(bench, id))",
            "CREATE TABLE kt4400r.calibration_run(bench uuid NOT NULL,"
            " bench_name text NOT NULL, id bigint NOT NULL, session_id bigint,"
            " started_at bigint NOT NULL, ended_at bigint NOT NULL,"
            " utc_offset integer NOT NULL, operator text NOT NULL, device text NOT NULL,"
            " com integer NOT NULL, baud integer NOT NULL, reference_station integer,"
            " reference_device_info text NOT NULL, standard_name text NOT NULL,"
            " standard_serial text NOT NULL, standard_certificate text NOT NULL,"
            " standard_due text NOT NULL, standard_past_due integer NOT NULL,"
            " decision_rule text NOT NULL, settle_seconds integer NOT NULL,"
            " adjusted integer NOT NULL, PRIMARY KEY(bench, id))",
            "CREATE INDEX calibration_run_by_time ON kt4400r.calibration_run(started_at)",
            "CREATE TABLE kt4400r.calibration_limit(bench uuid NOT NULL, run_id bigint NOT NULL,"
            " quantity text NOT NULL, typed_reference double precision,"
            " tolerance double precision NOT NULL, PRIMARY KEY(bench, run_id, quantity))",
            "CREATE TABLE kt4400r.calibration(bench uuid NOT NULL, id bigint NOT NULL,"
            " run_id bigint NOT NULL, report_number text NOT NULL, instrument_id bigint,"
            " station integer NOT NULL, device_info text NOT NULL,"
            " instrument_name text NOT NULL, answered integer NOT NULL,"
            " scaling_as_found double precision, scaling_as_left double precision,"
            " verdict text NOT NULL, PRIMARY KEY(bench, id))",
            "CREATE INDEX calibration_by_number ON kt4400r.calibration(report_number)",
            "CREATE TABLE kt4400r.calibration_reading(bench uuid NOT NULL,"
            " calibration_id bigint NOT NULL, quantity text NOT NULL,"
            " found_reference double precision NOT NULL,"
            " found_reading double precision NOT NULL, found_error double precision NOT NULL,"
            " found_verdict text NOT NULL, correction_before double precision NOT NULL,"
            " correction_proposed double precision, correction_written double precision,"
            " correction_confirmed integer NOT NULL, correction_refusal text NOT NULL,"
            " correction_after double precision, left_reference double precision,"
            " left_reading double precision, left_error double precision, left_verdict text,"
            " error_grew integer NOT NULL, PRIMARY KEY(bench, calibration_id, quantity))",
        },
        // A bench's aborted runs: kept with the word of their reason, their instruments without
        // a report number.
        {
            "ALTER TABLE kt4400r.calibration_run ADD COLUMN aborted text",
            "ALTER TABLE kt4400r.calibration ALTER COLUMN report_number DROP NOT NULL",
        },
    };
    return all;
}

// Writes `error` only on failure, so a text set by an earlier statement survives later ones that
// succeed.
bool exec(QSqlQuery& query, const QString& text, QString* error) {
    if (query.exec(text)) {
        return true;
    }
    *error = query.lastError().text();
    return false;
}

// The server's version: 0 for none, -1 when it could not be read.
int versionOn(QSqlDatabase& database, QString* error) {
    // to_regclass gives NULL for a name that does not exist, where selecting from the table would
    // raise an error. That matters inside a transaction, which PostgreSQL refuses to continue
    // after any error.
    QSqlQuery query(database);
    if (!exec(query, QStringLiteral("SELECT to_regclass('kt4400r.schema_version') IS NOT NULL"),
              error) ||
        !query.next()) {
        return -1;
    }
    if (!query.value(0).toBool()) {
        return 0;
    }
    // The table can exist with no rows, as it does in migrateServer just after being created
    // there; max is then NULL and coalesce turns it into version 0.
    if (!exec(query, QStringLiteral("SELECT coalesce(max(version), 0) FROM kt4400r.schema_version"),
              error) ||
        !query.next()) {
        return -1;
    }
    return query.value(0).toInt();
}

} // namespace

// `named` is true for exactly the tables the steps give a bench_name column. The key need not be
// unique within a bench: calibration_limit and calibration_reading hold one row per quantity, so
// several rows share one run_id or calibration_id.
const std::vector<SharedTable>& sharedTables() {
    static const std::vector<SharedTable> all = {
        {"session", "id", true},
        {"instrument", "id", true},
        {"visit", "id", false},
        {"exchange", "id", false},
        {"reading", "exchange_id", false},
        {"parameter_write", "exchange_id", false},
        {"address_change", "exchange_id", false},
        {"device_info", "exchange_id", false},
        {"line_loss", "id", true},
        {"edit", "id", true},
        {"calibration_run", "id", true},
        {"calibration_limit", "run_id", false},
        {"calibration", "id", false},
        {"calibration_reading", "calibration_id", false},
    };
    return all;
}

// The version follows from the list: with the two steps above it is 2, and appending a step raises
// it without another edit.
int serverSchemaVersion() {
    return static_cast<int>(steps().size());
}

// Needs an open connection with no transaction under way, since it issues its own BEGIN and
// COMMIT. When the server is already current or newer it returns after reading alone, so a role
// without the right to create anything gets through.
ServerSchema migrateServer(QSqlDatabase& database, QString* error) {
    int version = versionOn(database, error);
    if (version < 0) {
        return ServerSchema::Failed;
    }
    if (version > serverSchemaVersion()) {
        *error = QStringLiteral("schema version %1 is newer than %2")
                     .arg(version)
                     .arg(serverSchemaVersion());
        return ServerSchema::Newer;
    }
    if (version == serverSchemaVersion()) {
        return ServerSchema::Current;
    }
    // versionOn makes its own query, but on the same connection, so it takes part in the
    // transaction begun here and sees the tables created in it before they are committed.
    QSqlQuery query(database);
    // Two benches that find an old schema at once: the second waits for the first's steps and
    // then finds them applied.
    const auto rollback = [&query] {
        // Run directly and not through exec(), so that `error` keeps the text of the statement
        // that failed first. PostgreSQL's table changes are transactional: the rollback takes back
        // the schema, the tables and the recorded versions together, and it releases the lock.
        query.exec(QStringLiteral("ROLLBACK"));
        return ServerSchema::Failed;
    };
    // The lock comes before the two CREATE ... IF NOT EXISTS statements because in PostgreSQL
    // these can still collide when two connections run them at once. It belongs to the transaction
    // and is freed by COMMIT or ROLLBACK, so there is no unlock to forget.
    if (!exec(query, QStringLiteral("BEGIN"), error) ||
        !exec(query, QStringLiteral("SELECT pg_advisory_xact_lock(4400)"), error) ||
        !exec(query, QStringLiteral("CREATE SCHEMA IF NOT EXISTS kt4400r"), error) ||
        !exec(query,
              QStringLiteral("CREATE TABLE IF NOT EXISTS kt4400r.schema_version(version integer"
                             " PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now())"),
              error)) {
        return rollback();
    }
    // The version read before the lock may be out of date by now, as another bench could have
    // committed its steps during the wait. Going by the old value would run them a second time and
    // fail on tables that exist.
    version = versionOn(database, error);
    if (version < 0) {
        return rollback();
    }
    // A server at version 1 enters with step = 1, runs only the two ALTER statements and records
    // 2; a new one starts at 0 and records 1, then 2. If the version is already at or above the
    // newest, the loop does nothing.
    for (int step = version; step < serverSchemaVersion(); ++step) {
        for (const char* statement : steps()[static_cast<std::size_t>(step)]) {
            if (!exec(query, QString::fromLatin1(statement), error)) {
                return rollback();
            }
        }
        // Recorded in the same transaction as the step's statements, so a version is never visible
        // without its tables, nor the tables without their version.
        if (!exec(query,
                  QStringLiteral("INSERT INTO kt4400r.schema_version(version) VALUES(%1)")
                      .arg(step + 1),
                  error)) {
            return rollback();
        }
    }
    if (!exec(query, QStringLiteral("COMMIT"), error)) {
        return rollback();
    }
    // `version` still holds what was read under the lock, as the loop does not change it. It
    // exceeds the newest step here only if a bench with a newer tool migrated the server between
    // the two readings.
    return version > serverSchemaVersion() ? ServerSchema::Newer : ServerSchema::Current;
}

} // namespace kt::record
