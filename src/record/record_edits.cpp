// The edits: the record view's corrections of what is recorded, each kept with its time, who
// made it and the value it replaced; and the pruning of old sessions that hold no write.
#include "record/record_store.h"

#include "record/operator_name.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace kt::record {

namespace {

// A name as kept: trimmed, and SQL's NULL for none.
QVariant nameValue(const QString& name) {
    // For example "  A1 " becomes "A1", and a name of blanks alone becomes NULL. In nameInstrument
    // that NULL clears the name; correctOperator refuses it.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

} // namespace

// Runs `change` in one transaction of its own and returns whether it was committed. `change` gets
// the places for an error text and code, and returns false to have everything it did rolled back.
// commitNow comes first because SQLite refuses a BEGIN inside an open transaction; if it fails,
// nothing is tried.
template <typename Change> bool RecordStore::edit(Change change) {
    if (!database_.isOpen() || !commitNow()) {
        return false;
    }
    QString error;
    int code = 0;
    // IMMEDIATE takes the write lock at once, so no other connection can alter a value between the
    // moment `change` reads it as the previous one and the moment it replaces it.
    if (!exec(database_, QStringLiteral("BEGIN IMMEDIATE"), &error, &code)) {
        return false;
    }
    // COMMIT belongs to the condition: a commit that fails takes the same way to ROLLBACK as a
    // change that returns false.
    if (change(&error, &code) && exec(database_, QStringLiteral("COMMIT"), &error, &code)) {
        // Dropped after the commit, as prune does too, so that no id held from before the change
        // is used after it.
        instrumentIds_.clear();
        emit committed();
        return true;
    }
    // This reuses `error` and `code`, so the first failure's text is gone here; the caller learns
    // just false.
    exec(database_, QStringLiteral("ROLLBACK"), &error, &code);
    return false;
}

// Adds the row that tells what an edit replaced. It has to run inside edit's transaction, next to
// the UPDATE it describes, so that both are kept or neither is. The time is stored as UTC
// milliseconds plus the local offset in seconds at that moment, which lets the local time be shown
// later.
bool RecordStore::keepEdit(const QString& what, std::optional<qint64> session,
                           std::optional<qint64> instrument, const QVariant& previous,
                           const QVariant& value, QString* error, int* code) {
    const QDateTime now = QDateTime::currentDateTime();
    Statement insert(statements_, database_,
                     QStringLiteral("INSERT INTO edit(at, utc_offset, editor, what, session_id,"
                                    " instrument_id, previous, value)"
                                    " VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                     error, code);
    // An id not given is stored as NULL. prune relies on that: it deletes edits by session_id or
    // instrument_id where that column is not NULL.
    return insert.run(now.toMSecsSinceEpoch(), now.offsetFromUtc(), textOf(operatorName()), what,
                      session ? QVariant::fromValue(*session) : QVariant(),
                      instrument ? QVariant::fromValue(*instrument) : QVariant(), previous, value);
}

// Sets or, with a blank name, clears an instrument's name. An unknown id gives false and changes
// nothing.
bool RecordStore::nameInstrument(qint64 instrument, const QString& name) {
    return edit([&](QString* error, int* code) {
        Statement find(statements_, database_,
                       QStringLiteral("SELECT name FROM instrument WHERE id=?"), error, code);
        if (!find.run(instrument) || !find.query().next()) {
            return false;
        }
        const QVariant previous = find.query().value(0);
        const QVariant value = nameValue(name);
        // An unchanged name counts as done and leaves no edit row. The two nulls are compared
        // apart because nameValue's empty QVariant and a NULL read from the database may differ in
        // type and then compare unequal.
        if (previous == value || (previous.isNull() && value.isNull())) {
            return true;
        }
        Statement update(statements_, database_,
                         QStringLiteral("UPDATE instrument SET name=? WHERE id=?"), error, code);
        return update.run(value, instrument) && keepEdit(QStringLiteral("name"), std::nullopt,
                                                         instrument, previous, value, error, code);
    });
}

// Joins are kept one level deep: an entry points straight at the one that stands for it. Say 3 is
// joined to 2 and 2 is now joined to 1: the query finds 2 (previous NULL) and 3 (previous 2), and
// both end with joined_to 1, with two edit rows.
bool RecordStore::joinInstruments(qint64 kept, qint64 joined) {
    // An entry joined to itself would no longer count as one that stands for others, so this is
    // refused before a transaction starts.
    if (kept == joined) {
        return false;
    }
    return edit([&](QString* error, int* code) {
        // The entries that stand for `joined` now (itself and those joined to it) stand for
        // `kept`; their sessions stay theirs, and the record view shows them under `kept`.
        Statement keptEntry(statements_, database_,
                            QStringLiteral("SELECT joined_to FROM instrument WHERE id=?"), error,
                            code);
        // `kept` must exist and not be joined to another entry itself, or a chain would arise.
        // This also prevents a circle: with 2 joined to 1, joining 1 to 2 is refused.
        if (!keptEntry.run(kept) || !keptEntry.query().next() ||
            !keptEntry.query().value(0).isNull()) {
            return false;
        }
        Statement members(
            statements_, database_,
            QStringLiteral("SELECT id, joined_to FROM instrument WHERE id=? OR joined_to=?"), error,
            code);
        if (!members.run(joined, joined)) {
            return false;
        }
        // The rows are gathered before the first UPDATE, since that changes joined_to, the very
        // column the SELECT searches by, while it would still be running.
        std::vector<std::pair<qint64, QVariant>> moved;
        while (members.query().next()) {
            moved.emplace_back(members.query().value(0).toLongLong(), members.query().value(1));
        }
        // No row at all means that the id `joined` is unknown.
        if (moved.empty()) {
            return false;
        }
        Statement update(statements_, database_,
                         QStringLiteral("UPDATE instrument SET joined_to=? WHERE id=?"), error,
                         code);
        // One edit row per moved entry, as their previous values can differ. A failure at one of
        // them undoes those before it through edit's ROLLBACK.
        for (const auto& [member, previous] : moved) {
            if (!update.run(kept, member) ||
                !keepEdit(QStringLiteral("join"), std::nullopt, member, previous,
                          QVariant::fromValue(kept), error, code)) {
                return false;
            }
        }
        return true;
    });
}

// Unlike an instrument's name, an operator can be replaced but not cleared: a blank name is
// refused before a transaction starts.
bool RecordStore::correctOperator(qint64 session, const QString& name) {
    const QVariant value = nameValue(name);
    if (value.isNull()) {
        return false;
    }
    return edit([&](QString* error, int* code) {
        Statement find(statements_, database_,
                       QStringLiteral("SELECT operator FROM session WHERE id=?"), error, code);
        if (!find.run(session) || !find.query().next()) {
            return false;
        }
        const QVariant previous = find.query().value(0);
        // The same name again succeeds without an edit row.
        if (previous == value) {
            return true;
        }
        Statement update(statements_, database_,
                         QStringLiteral("UPDATE session SET operator=? WHERE id=?"), error, code);
        return update.run(value, session) && keepEdit(QStringLiteral("operator"), session,
                                                      std::nullopt, previous, value, error, code);
    });
}

// Deletes old sessions that hold neither a parameter write nor an address change, with what hangs
// on them. Returns nullopt if a step fails, and then the record is as it was.
std::optional<int> RecordStore::prune(int days) {
    if (!database_.isOpen() || !commitNow()) {
        return std::nullopt;
    }
    // Widened before multiplying: 30 days are 2,592,000,000 ms, more than a 32-bit int holds.
    const qint64 cutoff = QDateTime::currentMSecsSinceEpoch() - qint64(days) * 86'400'000;
    QString error;
    int code = 0;
    if (!exec(database_, QStringLiteral("BEGIN IMMEDIATE"), &error, &code)) {
        return std::nullopt;
    }
    const QString doomed = QStringLiteral(
        "SELECT v.id FROM visit v JOIN session s ON s.id = v.session_id WHERE s.id IN (%1)");
    // IS NOT instead of <> matters when there is no current session: "s.id IS NOT NULL" holds for
    // each session, while "s.id <> NULL" would hold for none. With a current session 7 it becomes
    // "s.id IS NOT 7" and spares that one, whatever its age.
    const QString sessions =
        QStringLiteral(
            "SELECT s.id FROM session s WHERE s.started_at < %1 AND s.id IS NOT %2"
            " AND NOT EXISTS (SELECT 1 FROM visit v JOIN parameter_write w ON w.visit_id = v.id"
            " WHERE v.session_id = s.id) AND NOT EXISTS (SELECT 1 FROM visit v JOIN address_change "
            "a"
            " ON a.visit_id = v.id WHERE v.session_id = s.id)")
            .arg(cutoff)
            .arg(sessionId_ ? QString::number(*sessionId_) : QStringLiteral("NULL"));
    // Counted before the deletions, as the same query would find nothing afterwards.
    QSqlQuery count(database_);
    int pruned = 0;
    if (count.exec(QStringLiteral("SELECT count(*) FROM (%1)").arg(sessions)) && count.next()) {
        pruned = count.value(0).toInt();
    }
    // Ends the SELECT, because SQLite refuses the DROP TABLE below while one is still active on
    // the connection.
    count.finish();
    const QString visits = doomed.arg(sessions);
    // The order counts. The visit ids are fixed in a temporary table first; then rows go before
    // those they refer to, as readings are found through their exchanges and exchanges through
    // their visits. Sessions and instruments are then found by having no visit left, and edits by
    // their session or instrument being gone. Instruments that are named, joined, or joined to by
    // others stay. The && chain stops at the first failure.
    const bool done =
        exec(database_, QStringLiteral("CREATE TEMP TABLE doomed_visit AS %1").arg(visits), &error,
             &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM reading WHERE exchange_id IN (SELECT id FROM exchange"
                            " WHERE visit_id IN (SELECT id FROM doomed_visit))"),
             &error, &code) &&
        exec(database_,
             QStringLiteral(
                 "DELETE FROM device_info WHERE visit_id IN (SELECT id FROM doomed_visit)"),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM exchange WHERE visit_id IN (SELECT id FROM doomed_visit)"),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM visit WHERE id IN (SELECT id FROM doomed_visit)"), &error,
             &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM session WHERE NOT EXISTS (SELECT 1 FROM visit v WHERE"
                            " v.session_id = session.id) AND id IS NOT %1")
                 .arg(sessionId_ ? QString::number(*sessionId_) : QStringLiteral("NULL")),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM instrument WHERE name IS NULL AND joined_to IS NULL AND"
                            " NOT EXISTS (SELECT 1 FROM visit v WHERE v.instrument_id ="
                            " instrument.id) AND NOT EXISTS (SELECT 1 FROM instrument j WHERE"
                            " j.joined_to = instrument.id)"),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM edit WHERE session_id IS NOT NULL AND session_id NOT IN"
                            " (SELECT id FROM session)"),
             &error, &code) &&
        exec(database_,
             QStringLiteral("DELETE FROM edit WHERE instrument_id IS NOT NULL AND instrument_id"
                            " NOT IN (SELECT id FROM instrument)"),
             &error, &code) &&
        exec(database_, QStringLiteral("DROP TABLE doomed_visit"), &error, &code) &&
        exec(database_, QStringLiteral("COMMIT"), &error, &code);
    // The rollback also takes back the temporary table, so a later prune can create it again.
    if (!done) {
        exec(database_, QStringLiteral("ROLLBACK"), &error, &code);
        return std::nullopt;
    }
    instrumentIds_.clear();
    return pruned;
}

} // namespace kt::record
