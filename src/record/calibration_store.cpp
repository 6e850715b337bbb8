/*
 * Turns a calibration run into rows of the SQLite record and such rows back into a run. Storing
 * goes from recordCalibration, which readies the store, through storeCalibration, which owns the
 * transaction, to storeWithin, which inserts the run, its limits, then each instrument with its
 * readings, passing parent ids down. A failure on that path comes back as an empty result, and the
 * transaction is rolled back whole. Reading finds a calibration by report number and rebuilds its
 * run by column position, so a SELECT list and the value indexes below it must change together.
 * Quantities, verdicts and abort reasons are kept as words and matched back by those same words.
 */
#include "record/calibration_store.h"

#include "record/record_statement.h"
#include "record/record_store.h"
#include "record/recorder.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>

namespace kt::record {

namespace {

using calibration::AbortReason;
using calibration::CalibrationRun;
using calibration::Comparison;
using calibration::InstrumentResult;
using calibration::Quantity;
using calibration::ReadingResult;
using calibration::Verdict;

// The one rule there is, in words, for whoever reads the record's file.
constexpr char kSimpleAcceptance[] = "simple acceptance: pass when |error| <= tolerance";

// An empty text, never SQL's NULL, for the columns that must hold one.
QString textOf(const QString& text) {
    // A null QString would be bound as NULL, an empty one as ''. The two compare equal in C++, so
    // isNull() is what tells them apart here.
    return text.isNull() ? QStringLiteral("") : text;
}

// An invalid QVariant is bound as NULL, which keeps "no value" apart from a measured 0.0.
QVariant optional(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

QVariant optional(const std::optional<int>& value) {
    return value ? QVariant(qint64{*value}) : QVariant();
}

std::optional<double> optionalDouble(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// None for a word no quantity has; the readers skip such a row instead of failing the whole read.
std::optional<Quantity> quantityOf(const QString& word) {
    for (Quantity quantity : calibration::kQuantities) {
        if (word == QLatin1String(calibration::csvWord(quantity))) {
            return quantity;
        }
    }
    return std::nullopt;
}

// Any word other than those of Pass and NoData, NULL included, reads as Fail, so a verdict that is
// not understood never shows as a pass.
Verdict verdictOf(const QVariant& word) {
    for (const Verdict verdict : {Verdict::Pass, Verdict::NoData}) {
        if (word.toString() == QLatin1String(calibration::csvWord(verdict))) {
            return verdict;
        }
    }
    return Verdict::Fail;
}

// The stored word is the one csvWord gives. Changing it there would leave rows already written
// unmatched by quantityOf, and their readings and limits skipped.
QString word(Quantity quantity) {
    return QString::fromLatin1(calibration::csvWord(quantity));
}

QString word(Verdict verdict) {
    return QString::fromLatin1(calibration::csvWord(verdict));
}

// NULL stands for a run that reached its end; abortReasonOf reads it back that way.
QVariant abortedWord(const CalibrationRun& run) {
    return run.aborted ? QVariant(QString::fromLatin1(calibration::recordWord(*run.aborted)))
                       : QVariant();
}

// The enumerator's value is both the index into `typed` and `tolerances` and the sort key of
// readings, so the enumerators must keep matching the positions in those arrays.
std::size_t indexOf(Quantity quantity) {
    return static_cast<std::size_t>(quantity);
}

// A statement of the transaction: prepared, its values bound in order, run; the first failure
// is kept in `error`.
class Step {
public:
    // A failed prepare is remembered rather than thrown: run() then returns false at once and
    // leaves the message of the prepare in `error`. So a caller need only check run().
    Step(QSqlDatabase& database, const QString& text, QString* error)
        : query_(database), error_(error) {
        prepared_ = query_.prepare(text);
        if (!prepared_) {
            *error_ = query_.lastError().text();
        }
    }
    // The fold over the comma binds from left to right, so the arguments must stand in the order
    // of the placeholders. Qt starts again at the first placeholder after an exec, which lets one
    // Step be run once per row. Flags and ints are passed as qint64{...}, a bool becoming 0 or 1.
    template <typename... Values> bool run(const Values&... values) {
        if (!prepared_) {
            return false;
        }
        (query_.addBindValue(QVariant(values)), ...);
        if (!query_.exec()) {
            *error_ = query_.lastError().text();
            return false;
        }
        return true;
    }
    // After run() the query stands before its first row: next() must succeed before value() is
    // read.
    QSqlQuery& query() { return query_; }
    // SQLite keeps the last row id for the connection, not for the statement, so this has to be
    // read before anything else is inserted through the same connection.
    qint64 lastId() const { return query_.lastInsertId().toLongLong(); }

private:
    QSqlQuery query_;
    // Not owned: the caller's string, shared by the steps of one store, must outlive the Step.
    QString* error_;
    bool prepared_ = false;
};

// For statements without values; here the COMMIT and ROLLBACK that end the transaction.
bool exec(QSqlDatabase& database, const QString& text, QString* error) {
    QSqlQuery query(database);
    if (query.exec(text)) {
        return true;
    }
    *error = query.lastError().text();
    return false;
}

// `id` is the entry at the end of the joins, the one a calibration is linked to; `name` is empty
// when that entry has none.
struct InstrumentRow {
    qint64 id = 0;
    QString name;
};

// The instrument as the record knows it, following joins, or added to the table.
std::optional<InstrumentRow> instrumentFor(QSqlDatabase& database, const CalibrationRun& run,
                                           const InstrumentResult& instrument, QString* error) {
    const QString identity = identityOf(instrument.deviceInfo, run.comNumber, instrument.station);
    Step find(database, QStringLiteral("SELECT id, joined_to FROM instrument WHERE identity=?"),
              error);
    if (!find.run(identity)) {
        return std::nullopt;
    }
    // Set by the first branch; the other returns by itself, so `*id` below always holds a value.
    std::optional<qint64> id;
    if (find.query().next()) {
        id = find.query().value(0).toLongLong();
        QVariant joined = find.query().value(1);
        // A join sets joined_to on every entry joined, so the chain is short; the bound only
        // guards a file edited by hand.
        for (int hop = 0; !joined.isNull() && hop < 16; ++hop) {
            // Each hop moves to the entry joined to, then asks whether that one is joined in turn.
            // With entry 7 joined to 3 and 3 joined to none, `id` starts at 7, becomes 3 on the
            // first hop, `joined` turns NULL and the loop ends at 3.
            id = joined.toLongLong();
            Step follow(database, QStringLiteral("SELECT joined_to FROM instrument WHERE id=?"),
                        error);
            if (!follow.run(*id)) {
                return std::nullopt;
            }
            joined = follow.query().next() ? follow.query().value(0) : QVariant();
        }
    } else {
        // Added within the caller's transaction, so a store that fails later takes the new
        // instrument away again.
        Step insert(database,
                    QStringLiteral("INSERT INTO instrument(identity, device_info, com, station)"
                                   " VALUES(?, ?, ?, ?)"),
                    error);
        // Unlike the columns filled through textOf, an empty device information is stored here as
        // NULL.
        const QVariant info =
            instrument.deviceInfo.isEmpty() ? QVariant() : QVariant(instrument.deviceInfo);
        if (!insert.run(identity, info, qint64{run.comNumber}, qint64{instrument.station})) {
            return std::nullopt;
        }
        // A row just added was given no name, so none is looked up.
        return InstrumentRow{insert.lastId(), {}};
    }
    Step name(database, QStringLiteral("SELECT coalesce(name, '') FROM instrument WHERE id=?"),
              error);
    if (!name.run(*id)) {
        return std::nullopt;
    }
    return InstrumentRow{*id, name.query().next() ? name.query().value(0).toString() : QString()};
}

// The last sequence number given in `year`, 0 when none was.
std::optional<int> lastSequence(QSqlDatabase& database, int year, QString* error) {
    // For 2024 the prefix is "KT-2024-", 8 characters. substr counts from 1, so the digits start
    // at 9: "KT-2024-000017" gives "000017", cast to 17. The maximum is taken over integers, not
    // texts, so it stays right past six digits.
    const QString prefix = QStringLiteral("KT-%1-").arg(year);
    Step last(database,
              QStringLiteral("SELECT coalesce(max(CAST(substr(report_number, ?) AS INTEGER)), 0)"
                             " FROM calibration WHERE substr(report_number, 1, ?) = ?"),
              error);
    // The values follow the placeholders: start of the digits, length of the prefix, the prefix.
    // Aborted runs have a NULL number, which equals no prefix. An aggregate without GROUP BY gives
    // one row even when nothing matches, and coalesce makes that 0. The answer holds only while
    // the caller has the write lock.
    if (!last.run(qint64{prefix.size() + 1}, qint64{prefix.size()}, prefix) ||
        !last.query().next()) {
        return std::nullopt;
    }
    return last.query().value(0).toInt();
}

// Stores the readings under a calibration row already inserted, reusing one prepared statement.
// The first failure stops it, and the rows already written go with the caller's rollback.
bool insertReadings(QSqlDatabase& database, qint64 calibration, const InstrumentResult& instrument,
                    QString* error) {
    Step insert(
        database,
        QStringLiteral(
            "INSERT INTO calibration_reading(calibration_id, quantity, found_reference,"
            " found_reading, found_error, found_verdict, correction_before, correction_proposed,"
            " correction_written, correction_confirmed, correction_refusal, correction_after,"
            " left_reference, left_reading, left_error, left_verdict, error_grew,"
            " correction_restored, restore_confirmed, correction_echoed, found_settled,"
            " left_settled)"
            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        error);
    for (const ReadingResult& reading : instrument.readings) {
        // Without an as-left comparison its five columns are all NULL; readReadings takes a NULL
        // left_reference as the sign of that. Likewise correction_echoed is NULL when no
        // correction was written, since there was nothing to echo.
        const auto& left = reading.asLeft;
        const bool inserted = insert.run(
            calibration, word(reading.quantity), reading.asFound.reference, reading.asFound.reading,
            reading.asFound.error, word(reading.asFound.verdict), reading.correction.before,
            optional(reading.correction.proposed), optional(reading.correction.written),
            qint64{reading.correction.confirmed}, textOf(reading.correction.refusal),
            optional(reading.correctionAfter), left ? QVariant(left->reference) : QVariant(),
            left ? QVariant(left->reading) : QVariant(), left ? QVariant(left->error) : QVariant(),
            left ? QVariant(word(left->verdict)) : QVariant(), qint64{reading.errorGrew},
            optional(reading.correction.restored), qint64{reading.correction.restoreConfirmed},
            reading.correction.written ? QVariant(qint64{reading.correction.echoed}) : QVariant(),
            qint64{reading.asFound.settled}, left ? QVariant(qint64{left->settled}) : QVariant());
        if (!inserted) {
            return false;
        }
    }
    return true;
}

// Must run inside an open write transaction, and neither commits nor rolls back: on none, rows may
// already have been inserted that the caller has to undo. An engaged but empty result is a
// success, that of an aborted run.
std::optional<std::vector<QString>> storeWithin(QSqlDatabase& database, const CalibrationRun& run,
                                                std::optional<qint64> session, QString* error) {
    Step insertRun(
        database,
        QStringLiteral(
            "INSERT INTO calibration_run(session_id, started_at, ended_at, utc_offset, operator,"
            " device, com, baud, reference_station, reference_device_info, standard_name,"
            " standard_serial, standard_certificate, standard_due, standard_past_due,"
            " decision_rule, settle_seconds, adjusted, aborted)"
            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        error);
    const auto& standard = run.standard;
    // The values follow the column list above one for one. An invalid due date becomes an empty
    // text, which readRun turns back into an invalid date.
    if (!insertRun.run(session ? QVariant(*session) : QVariant(), qint64{run.startedAtMs},
                       qint64{run.endedAtMs}, qint64{run.utcOffsetSeconds},
                       textOf(run.operatorName), textOf(run.device), qint64{run.comNumber},
                       qint64{run.baud}, optional(run.reference.station),
                       textOf(run.reference.stationDeviceInfo), textOf(standard.name),
                       textOf(standard.serialNumber), textOf(standard.certificateNumber),
                       textOf(standard.dueDate.toString(Qt::ISODate)), qint64{standard.pastDue},
                       QString::fromLatin1(kSimpleAcceptance), qint64{run.settleSeconds},
                       qint64{run.adjusted}, abortedWord(run))) {
        return std::nullopt;
    }
    // Taken before the limits are inserted, as each of those moves the connection's last row id.
    const qint64 runId = insertRun.lastId();

    Step insertLimit(database,
                     QStringLiteral("INSERT INTO calibration_limit(run_id, quantity,"
                                    " typed_reference, tolerance) VALUES(?, ?, ?, ?)"),
                     error);
    // One row per quantity, whether or not an instrument has a reading of it. The typed reference
    // is NULL when a station was the reference.
    for (Quantity quantity : calibration::kQuantities) {
        const QVariant typed =
            run.reference.station ? QVariant() : QVariant(run.reference.typed[indexOf(quantity)]);
        if (!insertLimit.run(runId, word(quantity), typed,
                             run.rule.tolerances[indexOf(quantity)])) {
            return std::nullopt;
        }
    }

    // The year is that of the operator's clock, not of UTC: a run started at 23:30 UTC on 31
    // December 2024 with an offset of 3600 seconds began at 00:30 on 1 January 2025 and is
    // numbered in 2025.
    const int year =
        QDateTime::fromMSecsSinceEpoch(run.startedAtMs, QTimeZone(run.utcOffsetSeconds))
            .date()
            .year();
    const auto last = lastSequence(database, year, error);
    if (!last) {
        return std::nullopt;
    }
    // Read once and counted on in memory, as the write lock keeps others from adding numbers
    // meanwhile. If the last was 17, three instruments get 18, 19 and 20.
    int sequence = *last;
    Step insertCalibration(
        database,
        QStringLiteral("INSERT INTO calibration(run_id, report_number, instrument_id, station,"
                       " device_info, instrument_name, answered, scaling_as_found,"
                       " scaling_as_left, verdict) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        error);
    std::vector<QString> numbers;
    for (const InstrumentResult& instrument : run.instruments) {
        // An instrument that did not answer is neither looked up nor added to the instrument
        // table; its calibration is kept with a NULL instrument_id.
        std::optional<InstrumentRow> known;
        if (instrument.answered) {
            known = instrumentFor(database, run, instrument, error);
            if (!known) {
                return std::nullopt;
            }
        }
        // An aborted run's instruments have no certificate, so no number.
        const QString number = run.aborted ? QString() : reportNumber(year, ++sequence);
        // The run's own name wins, then the record's, then an empty one. It is copied into the
        // calibration row, and the readers below take it from there, so renaming the instrument
        // later does not change a calibration already kept.
        const QString name =
            !instrument.name.isEmpty() ? instrument.name : (known ? known->name : QString());
        // The order matters: || evaluates lastId() only once the calibration row is in, and before
        // the first reading is inserted, so the readings get the id of their own calibration.
        if (!insertCalibration.run(
                runId, run.aborted ? QVariant() : QVariant(number),
                known ? QVariant(known->id) : QVariant(), qint64{instrument.station},
                textOf(instrument.deviceInfo), textOf(name), qint64{instrument.answered},
                optional(instrument.scalingFactorAsFound), optional(instrument.scalingFactorAsLeft),
                word(instrument.verdict)) ||
            !insertReadings(database, insertCalibration.lastId(), instrument, error)) {
            return std::nullopt;
        }
        if (!run.aborted) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

// Four neighbouring columns from `first` on, reference, reading, error and verdict, plus the
// settled flag, which stands apart at the end of the SELECT. For the as-left values, first 11 and
// settled 20 read columns 11 to 14 and 20. The braces fill Comparison by position.
Comparison comparisonFrom(const QSqlQuery& query, int first, int settled) {
    return {query.value(first).toDouble(), query.value(first + 1).toDouble(),
            query.value(first + 2).toDouble(), verdictOf(query.value(first + 3)),
            query.value(settled).toBool()};
}

// The inverse of abortedWord.
std::optional<AbortReason> abortReasonOf(const QVariant& word) {
    for (const AbortReason reason : calibration::kAbortReasons) {
        if (word.toString() == QLatin1String(calibration::recordWord(reason))) {
            return reason;
        }
    }
    // A word of a later version: aborted all the same.
    return word.isNull() ? std::nullopt : std::optional<AbortReason>(AbortReason::Stopped);
}

// Fills all of `run` but its instruments, which the caller adds. On false it may be partly filled
// and must be dropped. The decision_rule column is not read back.
bool readRun(const QSqlDatabase& database, qint64 runId, CalibrationRun* run) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "SELECT started_at, ended_at, utc_offset, operator, device, com, baud,"
        " reference_station, reference_device_info, standard_name, standard_serial,"
        " standard_certificate, standard_due, standard_past_due, settle_seconds, adjusted,"
        " aborted FROM calibration_run WHERE id = ?"));
    query.addBindValue(runId);
    if (!query.exec() || !query.next()) {
        return false;
    }
    run->startedAtMs = query.value(0).toLongLong();
    run->endedAtMs = query.value(1).toLongLong();
    run->utcOffsetSeconds = query.value(2).toInt();
    run->operatorName = query.value(3).toString();
    run->device = query.value(4).toString();
    run->comNumber = query.value(5).toInt();
    run->baud = query.value(6).toInt();
    // Left unset on NULL, since toInt() would give station 0 and turn a typed reference into a
    // station's.
    if (!query.value(7).isNull()) {
        run->reference.station = query.value(7).toInt();
    }
    run->reference.stationDeviceInfo = query.value(8).toString();
    run->standard.name = query.value(9).toString();
    run->standard.serialNumber = query.value(10).toString();
    run->standard.certificateNumber = query.value(11).toString();
    run->standard.dueDate = QDate::fromString(query.value(12).toString(), Qt::ISODate);
    run->standard.pastDue = query.value(13).toBool();
    run->settleSeconds = query.value(14).toInt();
    run->adjusted = query.value(15).toBool();
    run->aborted = abortReasonOf(query.value(16));

    QSqlQuery limits(database);
    limits.prepare(QStringLiteral(
        "SELECT quantity, typed_reference, tolerance FROM calibration_limit WHERE run_id = ?"));
    limits.addBindValue(runId);
    if (!limits.exec()) {
        return false;
    }
    while (limits.next()) {
        if (const auto quantity = quantityOf(limits.value(0).toString())) {
            // A typed reference stored as NULL comes back as 0.0; `reference.station`, set in that
            // case, tells that it was not typed.
            run->reference.typed[indexOf(*quantity)] = limits.value(1).toDouble();
            run->rule.tolerances[indexOf(*quantity)] = limits.value(2).toDouble();
        }
    }
    return true;
}

// Appends to `readings`, so the instrument should come in with none.
bool readReadings(const QSqlDatabase& database, qint64 calibration, InstrumentResult* instrument) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "SELECT quantity, found_reference, found_reading, found_error, found_verdict,"
        " correction_before, correction_proposed, correction_written, correction_confirmed,"
        " correction_refusal, correction_after, left_reference, left_reading, left_error,"
        " left_verdict, error_grew, correction_restored, restore_confirmed, correction_echoed,"
        " found_settled, left_settled FROM calibration_reading WHERE calibration_id = ?"));
    query.addBindValue(calibration);
    if (!query.exec()) {
        return false;
    }
    while (query.next()) {
        const auto quantity = quantityOf(query.value(0).toString());
        if (!quantity) {
            continue;
        }
        ReadingResult reading;
        reading.quantity = *quantity;
        // Columns 1 to 4 and 19; the indexes follow the SELECT list above, not the order of the
        // table or of the INSERT.
        reading.asFound = comparisonFrom(query, 1, 19);
        reading.correction.before = query.value(5).toDouble();
        reading.correction.proposed = optionalDouble(query.value(6));
        reading.correction.written = optionalDouble(query.value(7));
        reading.correction.confirmed = query.value(8).toBool();
        reading.correction.refusal = query.value(9).toString();
        reading.correctionAfter = optionalDouble(query.value(10));
        if (!query.value(11).isNull()) {
            reading.asLeft = comparisonFrom(query, 11, 20);
        }
        reading.errorGrew = query.value(15).toBool();
        reading.correction.restored = optionalDouble(query.value(16));
        reading.correction.restoreConfirmed = query.value(17).toBool();
        // NULL, stored when no correction was written, reads as false.
        reading.correction.echoed = query.value(18).toBool();
        instrument->readings.push_back(reading);
    }
    // The SELECT asks for no order and SQLite promises none, so the readings are put in the order
    // of the Quantity enumerators.
    std::sort(instrument->readings.begin(), instrument->readings.end(),
              [](const ReadingResult& a, const ReadingResult& b) {
                  return indexOf(a.quantity) < indexOf(b.quantity);
              });
    return true;
}

} // namespace

// 2024 and 17 give "KT-2024-000017". Six is a least width, not a limit: 1000000 is written with
// all seven digits, and lastSequence still reads it.
QString reportNumber(int year, int sequence) {
    return QStringLiteral("KT-%1-%2").arg(year).arg(sequence, 6, 10, QLatin1Char('0'));
}

// Either the whole run is committed and its numbers returned, or nothing is kept and `error` says
// why.
std::optional<std::vector<QString>> storeCalibration(QSqlDatabase& database,
                                                     const CalibrationRun& run,
                                                     std::optional<qint64> session, QString* error,
                                                     bool* locked) {
    // Cleared first, so that a caller reusing the flag does not see the answer of an earlier
    // attempt.
    if (locked != nullptr) {
        *locked = false;
    }
    if (!database.isOpen()) {
        *error = QStringLiteral("the record is not open");
        return std::nullopt;
    }
    // The write lock is taken at the start, so that no other tool gives out the same numbers.
    QSqlQuery begin(database);
    // Sent as text because QSqlDatabase::transaction() issues a plain BEGIN, which puts off the
    // write lock until the first write. SQLite does not nest transactions, so this fails if one is
    // already open on the connection.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = begin.lastError().text();
        if (locked != nullptr) {
            *locked = isLock(sqliteCode(begin.lastError().nativeErrorCode()));
        }
        return std::nullopt;
    }
    auto numbers = storeWithin(database, run, session, error);
    // COMMIT is tried only when every row went in; a COMMIT that fails falls through to the
    // rollback as well.
    if (numbers && exec(database, QStringLiteral("COMMIT"), error)) {
        return numbers;
    }
    // The rollback writes its own message here, so that `error` keeps the failure that caused it.
    QString ignored;
    exec(database, QStringLiteral("ROLLBACK"), &ignored);
    return std::nullopt;
}

std::optional<std::vector<QString>> recordCalibration(RecordStore& store, const CalibrationRun& run,
                                                      QString* error, bool* locked) {
    // Set before the check on recording, so a caller turned away below can tell a store waiting
    // for the file from one that does not record.
    if (locked != nullptr) {
        // A file held by another tool when the store opened it: tried again later.
        *locked = store.waitingForLock();
    }
    if (!store.recording()) {
        *error = store.status();
        return std::nullopt;
    }
    // Has to come before storeCalibration: a transaction the store still had open on this
    // connection would make BEGIN IMMEDIATE fail.
    store.commitNow();
    // A QSqlDatabase is a handle: the copy works on the store's own connection.
    QSqlDatabase database = store.database();
    return storeCalibration(database, run, store.sessionId(), error, locked);
}

// None both when no calibration has the number and when a query fails. Instruments of aborted runs
// have no number, so they cannot be reached this way.
std::optional<CalibrationRecord> readCalibration(const QSqlDatabase& database,
                                                 const QString& reportNumber) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "SELECT c.id, c.run_id, c.instrument_id, r.session_id, c.station, c.device_info,"
        " c.instrument_name, c.answered, c.scaling_as_found, c.scaling_as_left, c.verdict"
        " FROM calibration c JOIN calibration_run r ON r.id = c.run_id"
        " WHERE c.report_number = ?"));
    query.addBindValue(reportNumber);
    if (!query.exec() || !query.next()) {
        return std::nullopt;
    }
    CalibrationRecord record;
    record.id = query.value(0).toLongLong();
    record.reportNumber = reportNumber;
    // Kept as none on NULL: toLongLong() would give 0, which looks like an id.
    if (!query.value(2).isNull()) {
        record.instrumentId = query.value(2).toLongLong();
    }
    if (!query.value(3).isNull()) {
        record.sessionId = query.value(3).toLongLong();
    }
    InstrumentResult instrument;
    instrument.station = query.value(4).toInt();
    instrument.deviceInfo = query.value(5).toString();
    instrument.name = query.value(6).toString();
    instrument.answered = query.value(7).toBool();
    instrument.scalingFactorAsFound = optionalDouble(query.value(8));
    instrument.scalingFactorAsLeft = optionalDouble(query.value(9));
    instrument.verdict = verdictOf(query.value(10));
    // Read before finish(), after which the row's values are gone. finish() frees the statement
    // before the next queries run on the connection.
    const qint64 runId = query.value(1).toLongLong();
    query.finish();
    if (!readRun(database, runId, &record.run) || !readReadings(database, record.id, &instrument)) {
        return std::nullopt;
    }
    // The only instrument in the run, as readRun adds none; CalibrationRecord::instrument() relies
    // on there being one.
    record.run.instruments.push_back(std::move(instrument));
    return record;
}

// A failed query gives an empty list, the same as no calibrations.
std::vector<CalibrationSummary> calibrations(const QSqlDatabase& database,
                                             std::optional<qint64> instrument) {
    QSqlQuery query(database);
    // Instruments of one run share started_at, so the id settles their order: the one stored last
    // comes first. New calibrations are linked to the entry at the end of the joins; the subquery
    // also brings in those still linked to an entry joined to this one.
    query.prepare(
        QStringLiteral("SELECT c.id, c.report_number, c.instrument_id, r.started_at,"
                       " r.utc_offset, c.station, c.device_info, c.instrument_name, c.verdict,"
                       " r.standard_past_due, r.aborted FROM calibration c JOIN calibration_run r"
                       " ON r.id = c.run_id") +
        (instrument ? QStringLiteral(" WHERE c.instrument_id = ? OR c.instrument_id IN"
                                     " (SELECT id FROM instrument WHERE joined_to = ?)")
                    : QString()) +
        QStringLiteral(" ORDER BY r.started_at DESC, c.id DESC"));
    // The same id twice, once for each placeholder of the WHERE clause; without an instrument
    // there are no placeholders and nothing may be bound.
    if (instrument) {
        query.addBindValue(*instrument);
        query.addBindValue(*instrument);
    }
    std::vector<CalibrationSummary> result;
    if (!query.exec()) {
        return result;
    }
    while (query.next()) {
        CalibrationSummary summary;
        summary.id = query.value(0).toLongLong();
        // NULL for an aborted run's instrument, which gives an empty text here.
        summary.reportNumber = query.value(1).toString();
        if (!query.value(2).isNull()) {
            summary.instrumentId = query.value(2).toLongLong();
        }
        summary.startedAt = query.value(3).toLongLong();
        summary.utcOffset = query.value(4).toInt();
        summary.station = query.value(5).toInt();
        summary.deviceInfo = query.value(6).toString();
        summary.name = query.value(7).toString();
        summary.verdict = verdictOf(query.value(8));
        summary.standardPastDue = query.value(9).toBool();
        summary.aborted = abortReasonOf(query.value(10));
        result.push_back(summary);
    }
    return result;
}

} // namespace kt::record
