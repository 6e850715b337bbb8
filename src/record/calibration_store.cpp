#include "record/calibration_store.h"

#include "record/record_statement.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "record/report_numbers.h"

#include "calibration/traceability.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>
#include <array>

namespace kt::record {

namespace {

using calibration::AbortReason;
using calibration::CalibrationRun;
using calibration::Comparison;
using calibration::InstrumentResult;
using calibration::Quantity;
using calibration::ReadingResult;
using calibration::Verdict;

// The rule in words, for whoever reads the record's file.
QString ruleWords(calibration::Acceptance acceptance) {
    return acceptance == calibration::Acceptance::Simple
               ? QStringLiteral("simple acceptance: pass when |error| <= tolerance")
               : QStringLiteral("guarded acceptance, w = U: pass when |error| <= tolerance - U,"
                                " fail when |error| > tolerance + U, conditional between");
}

// A comparison's budget terms, in the order of the columns that keep them.
constexpr int kBudgetColumns = 9;
std::array<QVariant, kBudgetColumns> budgetValues(const calibration::UncertaintyBudget& budget) {
    return {qint64{budget.pairs},
            budget.repeatability,
            budget.reference,
            budget.resolution,
            budget.referenceResolution,
            budget.nonUniformity,
            budget.stability,
            budget.combined,
            budget.expanded};
}

calibration::UncertaintyBudget budgetFrom(const QSqlQuery& query, int first) {
    calibration::UncertaintyBudget budget;
    budget.pairs = query.value(first).toInt();
    budget.repeatability = query.value(first + 1).toDouble();
    budget.reference = query.value(first + 2).toDouble();
    budget.resolution = query.value(first + 3).toDouble();
    budget.referenceResolution = query.value(first + 4).toDouble();
    budget.nonUniformity = query.value(first + 5).toDouble();
    budget.stability = query.value(first + 6).toDouble();
    budget.combined = query.value(first + 7).toDouble();
    budget.expanded = query.value(first + 8).toDouble();
    return budget;
}

QString budgetColumns(const QString& side) {
    QStringList columns;
    for (const char* column :
         {"pairs", "repeatability_u", "reference_u", "resolution_u", "reference_resolution_u",
          "non_uniformity_u", "stability_u", "combined_u", "expanded_u"}) {
        columns << side + u'_' + QLatin1String(column);
    }
    return columns.join(QStringLiteral(", "));
}

// An empty text, never SQL's NULL, for the columns that must hold one.
QString textOf(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant optional(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

QVariant optional(const std::optional<int>& value) {
    return value ? QVariant(qint64{*value}) : QVariant();
}

std::optional<double> optionalDouble(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

std::optional<Quantity> quantityOf(const QString& word) {
    for (Quantity quantity : calibration::kQuantities) {
        if (word == QLatin1String(calibration::csvWord(quantity))) {
            return quantity;
        }
    }
    return std::nullopt;
}

Verdict verdictOf(const QVariant& word) {
    for (const Verdict verdict :
         {Verdict::Pass, Verdict::ConditionalPass, Verdict::ConditionalFail, Verdict::NoData}) {
        if (word.toString() == QLatin1String(calibration::csvWord(verdict))) {
            return verdict;
        }
    }
    return Verdict::Fail;
}

QString word(Quantity quantity) {
    return QString::fromLatin1(calibration::csvWord(quantity));
}

QString word(Verdict verdict) {
    return QString::fromLatin1(calibration::csvWord(verdict));
}

QVariant abortedWord(const CalibrationRun& run) {
    return run.aborted ? QVariant(QString::fromLatin1(calibration::recordWord(*run.aborted)))
                       : QVariant();
}

std::size_t indexOf(Quantity quantity) {
    return static_cast<std::size_t>(quantity);
}

// A statement of the transaction: prepared, its values bound in order, run; the first failure
// is kept in `error`.
class Step {
public:
    Step(QSqlDatabase& database, const QString& text, QString* error)
        : query_(database), error_(error) {
        prepared_ = query_.prepare(text);
        if (!prepared_) {
            *error_ = query_.lastError().text();
        }
    }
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
    // Binds values ahead of the next run, for a statement with many of them.
    void bind(const QVariant& value) { query_.addBindValue(value); }
    QSqlQuery& query() { return query_; }
    qint64 lastId() const { return query_.lastInsertId().toLongLong(); }

private:
    QSqlQuery query_;
    QString* error_;
    bool prepared_ = false;
};

bool exec(QSqlDatabase& database, const QString& text, QString* error) {
    QSqlQuery query(database);
    if (query.exec(text)) {
        return true;
    }
    *error = query.lastError().text();
    return false;
}

struct InstrumentRow {
    qint64 id = 0;
    QString name;
};

// The entry an instrument's entries are joined to: `id` itself when it is joined to none.
std::optional<qint64> joinedEntry(QSqlDatabase& database, qint64 id, QString* error) {
    // A join sets joined_to on every entry joined, so the chain is short; the bound only guards
    // a file edited by hand.
    for (int hop = 0; hop < 16; ++hop) {
        Step follow(database, QStringLiteral("SELECT joined_to FROM instrument WHERE id=?"), error);
        if (!follow.run(id)) {
            return std::nullopt;
        }
        const QVariant joined = follow.query().next() ? follow.query().value(0) : QVariant();
        if (joined.isNull()) {
            break;
        }
        id = joined.toLongLong();
    }
    return id;
}

struct FoundEntry {
    qint64 id = 0;
    bool hasSerial = false;
};

// The first entry `column` = `value` names, none when none does.
std::optional<std::optional<FoundEntry>> entryWhere(QSqlDatabase& database, const char* column,
                                                    const QString& value, QString* error) {
    Step find(database,
              QStringLiteral("SELECT id, serial_number IS NOT NULL FROM instrument WHERE %1=?"
                             " ORDER BY id LIMIT 1")
                  .arg(QLatin1String(column)),
              error);
    if (!find.run(value)) {
        return std::nullopt;
    }
    if (!find.query().next()) {
        return std::optional<FoundEntry>();
    }
    return std::optional<FoundEntry>(
        FoundEntry{find.query().value(0).toLongLong(), find.query().value(1).toBool()});
}

// The entry of the instrument's device information, when it has no serial number yet, takes
// `serial` and is joined (with those joined to it) to `entry`, the one of that serial number:
// what the commissioning record saw under that device information is that instrument's.
bool joinBySerial(QSqlDatabase& database, const QString& identity, const QString& serial,
                  qint64 entry, QString* error) {
    const auto byIdentity = entryWhere(database, "identity", identity, error);
    if (!byIdentity) {
        return false;
    }
    if (!*byIdentity || (*byIdentity)->hasSerial) {
        return true;
    }
    const qint64 unclaimed = (*byIdentity)->id;
    const auto root = joinedEntry(database, entry, error);
    const auto unclaimedRoot = joinedEntry(database, unclaimed, error);
    if (!root || !unclaimedRoot) {
        return false;
    }
    // Joined by hand to the entry of another serial number, it is that instrument's.
    Step rootSerial(
        database, QStringLiteral("SELECT coalesce(serial_number, '') FROM instrument WHERE id = ?"),
        error);
    if (!rootSerial.run(*unclaimedRoot)) {
        return false;
    }
    if (const QString other =
            rootSerial.query().next() ? rootSerial.query().value(0).toString() : QString();
        !other.isEmpty() && other != serial) {
        return true;
    }
    Step claim(database, QStringLiteral("UPDATE instrument SET serial_number = ? WHERE id = ?"),
               error);
    if (!claim.run(serial, unclaimed)) {
        return false;
    }
    if (*unclaimedRoot == *root) {
        return true;
    }
    Step join(database,
              QStringLiteral("UPDATE instrument SET joined_to = ? WHERE id = ? OR joined_to = ?"),
              error);
    return join.run(*root, *unclaimedRoot, *unclaimedRoot);
}

// The instrument as the record knows it, following joins, or added to the table. With a serial
// number, the entry of that serial number, to which the entry of its device information is
// joined while that has none; else the entry of its device information that has none yet,
// which takes it; else a new entry, so that two instruments of one model are two.
std::optional<InstrumentRow> instrumentFor(QSqlDatabase& database, const CalibrationRun& run,
                                           const InstrumentResult& instrument, QString* error) {
    const QString& serial = instrument.serialNumber;
    QString identity = identityOf(instrument.deviceInfo, run.comNumber, instrument.station);
    std::optional<qint64> id;
    if (!serial.isEmpty()) {
        const auto bySerial = entryWhere(database, "serial_number", serial, error);
        if (!bySerial) {
            return std::nullopt;
        }
        if (*bySerial) {
            id = (*bySerial)->id;
            if (!joinBySerial(database, identity, serial, *id, error)) {
                return std::nullopt;
            }
        }
    }
    if (!id) {
        const auto byIdentity = entryWhere(database, "identity", identity, error);
        if (!byIdentity) {
            return std::nullopt;
        }
        if (*byIdentity && (serial.isEmpty() || !(*byIdentity)->hasSerial)) {
            id = (*byIdentity)->id;
            Step claim(database,
                       QStringLiteral("UPDATE instrument SET serial_number = ? WHERE id = ?"
                                      " AND serial_number IS NULL"),
                       error);
            if (!serial.isEmpty() && !claim.run(serial, *id)) {
                return std::nullopt;
            }
        } else if (*byIdentity) {
            identity = QStringLiteral("serial:") + serial;
        }
    }
    if (!id) {
        Step insert(database,
                    QStringLiteral("INSERT INTO instrument(identity, device_info, com, station,"
                                   " serial_number) VALUES(?, ?, ?, ?, ?)"),
                    error);
        const QVariant info =
            instrument.deviceInfo.isEmpty() ? QVariant() : QVariant(instrument.deviceInfo);
        if (!insert.run(identity, info, qint64{run.comNumber}, qint64{instrument.station},
                        serial.isEmpty() ? QVariant() : QVariant(serial))) {
            return std::nullopt;
        }
        return InstrumentRow{insert.lastId(), {}};
    }
    id = joinedEntry(database, *id, error);
    if (!id) {
        return std::nullopt;
    }
    Step name(database, QStringLiteral("SELECT coalesce(name, '') FROM instrument WHERE id=?"),
              error);
    if (!name.run(*id)) {
        return std::nullopt;
    }
    return InstrumentRow{*id, name.query().next() ? name.query().value(0).toString() : QString()};
}

bool insertReadings(QSqlDatabase& database, qint64 calibration, const InstrumentResult& instrument,
                    QString* error) {
    Step insert(
        database,
        QStringLiteral(
            "INSERT INTO calibration_reading(%1, %2, calibration_id, quantity, found_reference,"
            " found_reading, found_error, found_verdict, correction_before, correction_proposed,"
            " correction_written, correction_confirmed, correction_refusal, correction_after,"
            " left_reference, left_reading, left_error, left_verdict, error_grew,"
            " correction_restored, restore_confirmed, correction_echoed, found_settled,"
            " left_settled)"
            " VALUES(%3 ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(budgetColumns(QStringLiteral("found")), budgetColumns(QStringLiteral("left")),
                 QStringLiteral("?, ").repeated(2 * kBudgetColumns)),
        error);
    for (const ReadingResult& reading : instrument.readings) {
        const auto& left = reading.asLeft;
        for (const QVariant& value : budgetValues(reading.asFound.uncertainty)) {
            insert.bind(value);
        }
        for (const QVariant& value :
             budgetValues(left ? left->uncertainty : calibration::UncertaintyBudget{})) {
            insert.bind(left ? value : QVariant());
        }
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

std::optional<std::vector<QString>> storeWithin(QSqlDatabase& database, const CalibrationRun& run,
                                                std::optional<qint64> session, QString* error) {
    Step insertRun(
        database,
        QStringLiteral(
            "INSERT INTO calibration_run(acceptance, reference_serial, reference_report_number,"
            " reference_calibrated, standard_coverage, laboratory_name, laboratory_address,"
            " interval_months, customer, place, item_condition, room_conditions, authoriser,"
            " session_id, started_at, ended_at, utc_offset, operator,"
            " device, com, baud, reference_station, reference_device_info, standard_name,"
            " standard_serial, standard_certificate, standard_due, standard_past_due,"
            " decision_rule, settle_seconds, adjusted, aborted)"
            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?)"),
        error);
    const auto& standard = run.standard;
    const auto& details = run.details;
    const auto& stationCalibration = run.reference.stationCalibration;
    for (const QVariant& value :
         {QVariant(QString::fromLatin1(calibration::csvWord(run.rule.acceptance))),
          QVariant(textOf(run.reference.stationSerial)),
          stationCalibration ? QVariant(stationCalibration->reportNumber) : QVariant(),
          stationCalibration ? QVariant(stationCalibration->date.toString(Qt::ISODate))
                             : QVariant(),
          QVariant(standard.coverageFactor), QVariant(textOf(details.laboratoryName)),
          QVariant(textOf(details.laboratoryAddress)),
          QVariant(qint64{details.calibrationIntervalMonths}), QVariant(textOf(details.customer)),
          QVariant(textOf(details.place)), QVariant(textOf(details.condition)),
          QVariant(textOf(details.roomConditions)), QVariant(textOf(details.authoriser))}) {
        insertRun.bind(value);
    }
    if (!insertRun.run(session ? QVariant(*session) : QVariant(), qint64{run.startedAtMs},
                       qint64{run.endedAtMs}, qint64{run.utcOffsetSeconds},
                       textOf(run.operatorName), textOf(run.device), qint64{run.comNumber},
                       qint64{run.baud}, optional(run.reference.station),
                       textOf(run.reference.stationDeviceInfo), textOf(standard.name),
                       textOf(standard.serialNumber), textOf(standard.certificateNumber),
                       textOf(standard.dueDate.toString(Qt::ISODate)), qint64{standard.pastDue},
                       ruleWords(run.rule.acceptance), qint64{run.settleSeconds},
                       qint64{run.adjusted}, abortedWord(run))) {
        return std::nullopt;
    }
    const qint64 runId = insertRun.lastId();

    Step insertLimit(database,
                     QStringLiteral("INSERT INTO calibration_limit(run_id, quantity,"
                                    " typed_reference, tolerance, standard_uncertainty,"
                                    " reference_uncertainty, chamber_non_uniformity,"
                                    " chamber_stability) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                     error);
    for (Quantity quantity : calibration::kQuantities) {
        const std::size_t index = indexOf(quantity);
        const QVariant typed =
            run.reference.station ? QVariant() : QVariant(run.reference.typed[index]);
        const QVariant standardU =
            standard.uncertainty ? QVariant((*standard.uncertainty)[index]) : QVariant();
        const QVariant referenceU = stationCalibration
                                        ? QVariant(stationCalibration->expandedUncertainty[index])
                                        : QVariant();
        if (!insertLimit.run(runId, word(quantity), typed, run.rule.tolerances[index], standardU,
                             referenceU, run.chamber.nonUniformity[index],
                             run.chamber.stability[index])) {
            return std::nullopt;
        }
    }

    const int year =
        QDateTime::fromMSecsSinceEpoch(run.startedAtMs, QTimeZone(run.utcOffsetSeconds))
            .date()
            .year();
    const auto prefix = reportPrefix(database, year, error);
    const auto last = prefix ? lastSequence(database, *prefix, error) : std::nullopt;
    if (!last) {
        return std::nullopt;
    }
    int sequence = *last;
    Step insertCalibration(
        database,
        QStringLiteral("INSERT INTO calibration(run_id, report_number, instrument_id, station,"
                       " device_info, instrument_name, answered, scaling_as_found,"
                       " scaling_as_left, verdict, serial_number, replaces)"
                       " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        error);
    std::vector<QString> numbers;
    for (const InstrumentResult& instrument : run.instruments) {
        std::optional<InstrumentRow> known;
        if (instrument.answered) {
            known = instrumentFor(database, run, instrument, error);
            if (!known) {
                return std::nullopt;
            }
        }
        // An aborted run's instruments have no certificate, so no number.
        const QString number = run.aborted ? QString() : reportNumber(*prefix, ++sequence);
        const QString name =
            !instrument.name.isEmpty() ? instrument.name : (known ? known->name : QString());
        if (!insertCalibration.run(
                runId, run.aborted ? QVariant() : QVariant(number),
                known ? QVariant(known->id) : QVariant(), qint64{instrument.station},
                textOf(instrument.deviceInfo), textOf(name), qint64{instrument.answered},
                optional(instrument.scalingFactorAsFound), optional(instrument.scalingFactorAsLeft),
                word(instrument.verdict), textOf(instrument.serialNumber),
                run.details.replaces.isEmpty() ? QVariant() : QVariant(run.details.replaces)) ||
            !insertReadings(database, insertCalibration.lastId(), instrument, error)) {
            return std::nullopt;
        }
        if (!run.aborted) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

Comparison comparisonFrom(const QSqlQuery& query, int first, int settled) {
    return {query.value(first).toDouble(), query.value(first + 1).toDouble(),
            query.value(first + 2).toDouble(), verdictOf(query.value(first + 3)),
            query.value(settled).toBool()};
}

std::optional<AbortReason> abortReasonOf(const QVariant& word) {
    for (const AbortReason reason : calibration::kAbortReasons) {
        if (word.toString() == QLatin1String(calibration::recordWord(reason))) {
            return reason;
        }
    }
    // A word of a later version: aborted all the same.
    return word.isNull() ? std::nullopt : std::optional<AbortReason>(AbortReason::Stopped);
}

bool readRun(const QSqlDatabase& database, qint64 runId, CalibrationRun* run) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "SELECT started_at, ended_at, utc_offset, operator, device, com, baud,"
        " reference_station, reference_device_info, standard_name, standard_serial,"
        " standard_certificate, standard_due, standard_past_due, settle_seconds, adjusted,"
        " acceptance, reference_serial, reference_report_number, reference_calibrated,"
        " standard_coverage, laboratory_name, laboratory_address, interval_months, customer,"
        " place, item_condition, room_conditions, authoriser, aborted"
        " FROM calibration_run WHERE id = ?"));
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
    run->rule.acceptance = calibration::acceptanceNamed(query.value(16).toString())
                               .value_or(calibration::Acceptance::Simple);
    run->reference.stationSerial = query.value(17).toString();
    if (!query.value(18).isNull()) {
        run->reference.stationCalibration = calibration::ReferenceCalibration{
            query.value(18).toString(),
            QDate::fromString(query.value(19).toString(), Qt::ISODate),
            {}};
    }
    run->standard.coverageFactor = query.value(20).toDouble();
    auto& details = run->details;
    details.laboratoryName = query.value(21).toString();
    details.laboratoryAddress = query.value(22).toString();
    details.calibrationIntervalMonths = query.value(23).toInt();
    details.customer = query.value(24).toString();
    details.place = query.value(25).toString();
    details.condition = query.value(26).toString();
    details.roomConditions = query.value(27).toString();
    details.authoriser = query.value(28).toString();
    run->aborted = abortReasonOf(query.value(29));

    QSqlQuery limits(database);
    limits.prepare(
        QStringLiteral("SELECT quantity, typed_reference, tolerance, standard_uncertainty,"
                       " reference_uncertainty, chamber_non_uniformity, chamber_stability"
                       " FROM calibration_limit WHERE run_id = ?"));
    limits.addBindValue(runId);
    if (!limits.exec()) {
        return false;
    }
    while (limits.next()) {
        const auto quantity = quantityOf(limits.value(0).toString());
        if (!quantity) {
            continue;
        }
        const std::size_t index = indexOf(*quantity);
        run->reference.typed[index] = limits.value(1).toDouble();
        run->rule.tolerances[index] = limits.value(2).toDouble();
        if (!limits.value(3).isNull()) {
            if (!run->standard.uncertainty) {
                run->standard.uncertainty = calibration::PerQuantity{};
            }
            (*run->standard.uncertainty)[index] = limits.value(3).toDouble();
        }
        if (run->reference.stationCalibration) {
            run->reference.stationCalibration->expandedUncertainty[index] =
                limits.value(4).toDouble();
        }
        run->chamber.nonUniformity[index] = limits.value(5).toDouble();
        run->chamber.stability[index] = limits.value(6).toDouble();
    }
    return true;
}

// The readings' query gives found_settled, then left_settled, after the two budgets.
constexpr int kFoundSettled = 19 + 2 * kBudgetColumns;

bool readReadings(const QSqlDatabase& database, qint64 calibration, InstrumentResult* instrument) {
    QSqlQuery query(database);
    query.prepare(
        QStringLiteral(
            "SELECT quantity, found_reference, found_reading, found_error, found_verdict,"
            " correction_before, correction_proposed, correction_written, correction_confirmed,"
            " correction_refusal, correction_after, left_reference, left_reading, left_error,"
            " left_verdict, error_grew, correction_restored, restore_confirmed,"
            " correction_echoed, %1, %2, found_settled, left_settled"
            " FROM calibration_reading WHERE calibration_id = ?")
            .arg(budgetColumns(QStringLiteral("found")), budgetColumns(QStringLiteral("left"))));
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
        reading.asFound = comparisonFrom(query, 1, kFoundSettled);
        reading.asFound.uncertainty = budgetFrom(query, 19);
        reading.correction.before = query.value(5).toDouble();
        reading.correction.proposed = optionalDouble(query.value(6));
        reading.correction.written = optionalDouble(query.value(7));
        reading.correction.confirmed = query.value(8).toBool();
        reading.correction.refusal = query.value(9).toString();
        reading.correctionAfter = optionalDouble(query.value(10));
        if (!query.value(11).isNull()) {
            reading.asLeft = comparisonFrom(query, 11, kFoundSettled + 1);
            reading.asLeft->uncertainty = budgetFrom(query, 19 + kBudgetColumns);
        }
        reading.errorGrew = query.value(15).toBool();
        reading.correction.restored = optionalDouble(query.value(16));
        reading.correction.restoreConfirmed = query.value(17).toBool();
        reading.correction.echoed = query.value(18).toBool();
        instrument->readings.push_back(reading);
    }
    std::sort(instrument->readings.begin(), instrument->readings.end(),
              [](const ReadingResult& a, const ReadingResult& b) {
                  return indexOf(a.quantity) < indexOf(b.quantity);
              });
    return true;
}

} // namespace

std::optional<std::vector<QString>> storeCalibration(QSqlDatabase& database,
                                                     const CalibrationRun& run,
                                                     std::optional<qint64> session, QString* error,
                                                     bool* locked) {
    if (locked != nullptr) {
        *locked = false;
    }
    if (!database.isOpen()) {
        *error = QStringLiteral("the record is not open");
        return std::nullopt;
    }
    // The write lock is taken at the start, so that no other tool gives out the same numbers.
    QSqlQuery begin(database);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = begin.lastError().text();
        if (locked != nullptr) {
            *locked = isLock(sqliteCode(begin.lastError().nativeErrorCode()));
        }
        return std::nullopt;
    }
    auto numbers = storeWithin(database, run, session, error);
    if (numbers && exec(database, QStringLiteral("COMMIT"), error)) {
        return numbers;
    }
    QString ignored;
    exec(database, QStringLiteral("ROLLBACK"), &ignored);
    return std::nullopt;
}

std::optional<std::vector<QString>> recordCalibration(RecordStore& store, const CalibrationRun& run,
                                                      QString* error, bool* locked) {
    if (locked != nullptr) {
        // A file held by another tool when the store opened it: tried again later.
        *locked = store.waitingForLock();
    }
    if (!store.recording()) {
        *error = store.status();
        return std::nullopt;
    }
    store.commitNow();
    QSqlDatabase database = store.database();
    return storeCalibration(database, run, store.sessionId(), error, locked);
}

std::optional<CalibrationRecord> readCalibration(const QSqlDatabase& database,
                                                 const QString& reportNumber) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "SELECT c.id, c.run_id, c.instrument_id, r.session_id, c.station, c.device_info,"
        " c.instrument_name, c.answered, c.scaling_as_found, c.scaling_as_left, c.verdict,"
        " c.serial_number, c.replaces FROM calibration c JOIN calibration_run r ON r.id = c.run_id"
        " WHERE c.report_number = ?"));
    query.addBindValue(reportNumber);
    if (!query.exec() || !query.next()) {
        return std::nullopt;
    }
    CalibrationRecord record;
    record.id = query.value(0).toLongLong();
    record.reportNumber = reportNumber;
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
    instrument.serialNumber = query.value(11).toString();
    const QString replaces = query.value(12).toString();
    const qint64 runId = query.value(1).toLongLong();
    query.finish();
    if (!readRun(database, runId, &record.run) || !readReadings(database, record.id, &instrument)) {
        return std::nullopt;
    }
    record.run.details.replaces = replaces;
    record.run.instruments.push_back(std::move(instrument));
    return record;
}

std::optional<QString> amendCalibration(QSqlDatabase& database, const QString& replaced,
                                        const QString& serialNumber, const QString& operatorName,
                                        const calibration::CertificateDetails& details,
                                        QString* error) {
    auto record = readCalibration(database, replaced);
    if (!record) {
        *error = QStringLiteral("no calibration %1 in the record").arg(replaced);
        return std::nullopt;
    }
    CalibrationRun& run = record->run;
    run.instruments.front().serialNumber = serialNumber.trimmed();
    run.operatorName = operatorName.trimmed();
    run.details = details;
    run.details.replaces = replaced;
    const auto numbers = storeCalibration(database, run, record->sessionId, error);
    if (!numbers) {
        return std::nullopt;
    }
    return numbers->front();
}

std::optional<calibration::ReferenceCalibration>
latestValidCalibration(const QSqlDatabase& database, const QString& serial, int months,
                       const QDate& day) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT c.report_number FROM calibration c JOIN calibration_run r"
                                 " ON r.id = c.run_id WHERE c.serial_number = ? AND"
                                 " c.report_number NOT IN (SELECT replaces FROM calibration"
                                 " WHERE replaces IS NOT NULL)"
                                 " ORDER BY r.started_at DESC, c.id DESC"));
    query.addBindValue(serial);
    if (serial.isEmpty() || !query.exec()) {
        return std::nullopt;
    }
    QStringList numbers;
    while (query.next()) {
        numbers << query.value(0).toString();
    }
    for (const QString& number : numbers) {
        const auto record = readCalibration(database, number);
        if (!record || record->instrument().verdict != Verdict::Pass ||
            !calibration::traceabilityOf(record->run).traceable()) {
            continue;
        }
        const QDate date = QDateTime::fromMSecsSinceEpoch(record->run.startedAtMs,
                                                          QTimeZone(record->run.utcOffsetSeconds))
                               .date();
        if (!calibration::withinInterval(date, months, day)) {
            continue;
        }
        calibration::ReferenceCalibration found{number, date, {}};
        for (const ReadingResult& reading : record->instrument().readings) {
            const Comparison& stated =
                record->run.adjusted && reading.asLeft ? *reading.asLeft : reading.asFound;
            found.expandedUncertainty[indexOf(reading.quantity)] = stated.uncertainty.expanded;
        }
        return found;
    }
    return std::nullopt;
}

std::vector<CalibrationSummary> calibrations(const QSqlDatabase& database,
                                             std::optional<qint64> instrument) {
    QSqlQuery query(database);
    query.prepare(
        QStringLiteral("SELECT c.id, c.report_number, c.instrument_id, r.started_at,"
                       " r.utc_offset, c.station, c.device_info, c.instrument_name, c.verdict,"
                       " r.standard_past_due, c.serial_number, coalesce(c.replaces, ''),"
                       " r.aborted FROM calibration c JOIN calibration_run r"
                       " ON r.id = c.run_id") +
        (instrument ? QStringLiteral(" WHERE c.instrument_id = ? OR c.instrument_id IN"
                                     " (SELECT id FROM instrument WHERE joined_to = ?)")
                    : QString()) +
        QStringLiteral(" ORDER BY r.started_at DESC, c.id DESC"));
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
        summary.serialNumber = query.value(10).toString();
        summary.replaces = query.value(11).toString();
        summary.aborted = abortReasonOf(query.value(12));
        result.push_back(summary);
    }
    return result;
}

} // namespace kt::record
