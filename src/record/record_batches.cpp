// The batching writer: the rows the recorder hands over, kept in memory and written in one short
// transaction, polling rows in batches and everything else at once.
#include "record/record_store.h"

#include "record/handle_statement.h"

#include <QSqlQuery>
#include <QVariant>

namespace kt::record {

namespace {

// An absent number becomes a null variant, which is bound as SQL NULL. SQLite's integers are
// signed, hence the cast.
QVariant optionalSeq(const std::optional<std::uint64_t>& seq) {
    return seq ? QVariant::fromValue(static_cast<qint64>(*seq)) : QVariant();
}

} // namespace

// Only remembered here: writeBatch inserts the session's row together with the first exchange.
void RecordStore::setSession(const SessionFacts& session) {
    session_ = session;
}

// Replaces what is known of the visit and marks it for the update at the end of the next batch. It
// starts no write itself.
void RecordStore::setVisit(int visit, const VisitFacts& facts) {
    visits_[visit] = facts;
    visitDirty_[visit] = true;
}

void RecordStore::add(ExchangeRow row) {
    if (disabled_) {
        return;
    }
    // Asked before the row is moved away, since the moved-from row can no longer answer.
    const bool urgent = row.urgent();
    exchanges_.push_back(std::move(row));
    // waiting_ runs from the first row of the batch. Later rows do not restart it, so a steady
    // stream cannot put the write off: the first row to arrive after kBatchMs writes the batch
    // itself, even when the timer has not fired yet.
    if (urgent || (waiting_.isValid() && waiting_.elapsed() >= kBatchMs)) {
        commitNow();
    } else if (!waiting_.isValid()) {
        waiting_.start();
        batch_.start();
    }
}

void RecordStore::add(const ConfirmationRow& row) {
    if (disabled_) {
        return;
    }
    confirmations_.push_back(row);
    // The exchanges still waiting go into the same transaction, ahead of the confirmation, so the
    // write it confirms can be found even if it was queued just before.
    commitNow();
}

void RecordStore::add(const LineLossRow& row) {
    if (disabled_) {
        return;
    }
    lineLosses_.push_back(row);
    commitNow();
}

// Writes all that is queued in one transaction. True means that it was written or that there was
// nothing to write. After a failed write the queued rows stay for a later try, except for those
// trim drops; a disabled store discards them.
bool RecordStore::commitNow() {
    batch_.stop();
    if (disabled_) {
        exchanges_.clear();
        confirmations_.clear();
        lineLosses_.clear();
        return false;
    }
    // Once the session is in the file, empty queues do not end the call here, because visits may
    // still have changed facts to update.
    if (exchanges_.empty() && confirmations_.empty() && lineLosses_.empty() && !sessionId_) {
        return true;
    }
    if (!database_.isOpen() && !openFile()) {
        retryLater();
        return false;
    }
    // The second round exists for a damaged file: the file is moved aside, another is opened and
    // the same rows are written to it. Any other failure, or damage a second time, ends the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        int code = 0;
        // Noted before the queues are emptied, so that committed() is emitted for new rows but not
        // for a batch that only updated visits.
        const bool news = !exchanges_.empty() || !confirmations_.empty() || !lineLosses_.empty();
        if (writeBatch(&error, &code)) {
            // An invalid clock means that no batch is waiting; the next row starts it afresh.
            waiting_.invalidate();
            exchanges_.clear();
            confirmations_.clear();
            lineLosses_.clear();
            if (++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint && checkpointer_) {
                commitsSinceCheckpoint_ = 0;
                checkpointer_->request();
            }
            // Recovery is announced only after a condition that had stopped the writing; an
            // ordinary commit says nothing.
            if (condition_ == Condition::Full || condition_ == Condition::Locked ||
                condition_ == Condition::Failed) {
                say(Condition::None, tr("调试记录恢复写入 %1").arg(path_));
            }
            if (news) {
                emit committed();
            }
            return true;
        }
        // The rollback reports into variables of its own, so `error` and `code` keep the cause of
        // the failed batch. When BEGIN itself failed there is no transaction and the rollback
        // fails too, which does not matter.
        QString ignored;
        int ignoredCode = 0;
        exec(database_, QStringLiteral("ROLLBACK"), &ignored, &ignoredCode);
        if (isDamage(code) && attempt == 0) {
            moveAside();
            if (disabled_ || !openFile()) {
                break;
            }
            continue;
        }
        handleFailure(code, error);
        break;
    }
    retryLater();
    return false;
}

void RecordStore::retryLater() {
    trim();
    // handleFailure or moveAside may have disabled the store, and then no further try is
    // scheduled. Otherwise both clocks start anew, so ordinary rows wait a full interval again
    // while an urgent row still tries at once.
    if (!disabled_) {
        waiting_.start();
        batch_.start();
    }
}

// Finds the instrument's row by its identity, in the known ids first and then in the file, and
// inserts one if there is none. The callers put the result into instrumentIds_. Null means that a
// statement failed, with `error` and `code` set.
std::optional<qint64> RecordStore::instrumentId(const VisitFacts& facts, QString* error,
                                                int* code) {
    if (const auto known = instrumentIds_.find(facts.identity); known != instrumentIds_.end()) {
        return known->second;
    }
    HandleStatement find(handleStatements_, database_,
                         "SELECT id, joined_to FROM instrument WHERE identity=?", error, code);
    if (!find.run(facts.identity)) {
        return std::nullopt;
    }
    std::optional<qint64> id;
    if (find.hasRow()) {
        id = find.integer(0);
        std::optional<qint64> joined;
        if (!find.isNull(1)) {
            joined = find.integer(1);
        }
        HandleStatement follow(handleStatements_, database_,
                               "SELECT joined_to FROM instrument WHERE id=?", error, code);
        // Walks the joins to the last instrument. If 3 is joined to 7 and 7 to 9, id goes from 3
        // to 7 to 9 and stops there, as 9 has no join. The limit of 16 hops ends the walk even
        // when the joins form a circle.
        for (int hop = 0; joined && hop < 16; ++hop) {
            id = joined;
            if (!follow.run(*id)) {
                return std::nullopt;
            }
            // Cleared before the result is looked at, so a missing row or a null join ends the
            // walk at the current id.
            joined.reset();
            if (follow.hasRow() && !follow.isNull(0)) {
                joined = follow.integer(0);
            }
        }
    } else {
        HandleStatement insert(handleStatements_, database_,
                               "INSERT INTO instrument(identity, device_info, com, station)"
                               " VALUES(?, ?, ?, ?)",
                               error, code);
        const QVariant info = facts.deviceInfo.isEmpty() ? QVariant() : QVariant(facts.deviceInfo);
        if (!insert.run(facts.identity, info, facts.com, facts.station)) {
            return std::nullopt;
        }
        id = insert.lastId();
    }
    return id;
}

// Writes the queued rows and changed visits inside one transaction, parents before the rows that
// refer to them: session, visit, exchange, then its details. The queues are left as they are, for
// commitNow to empty on success. On false the caller has to roll back.
bool RecordStore::writeBatch(QString* error, int* code) {
    // IMMEDIATE takes the write lock at the start, so another writer is met here and not halfway
    // through the batch.
    HandleStatement begin(handleStatements_, database_, "BEGIN IMMEDIATE", error, code);
    HandleStatement commit(handleStatements_, database_, "COMMIT", error, code);
    if (!begin.run()) {
        return false;
    }
    // Ids found in this transaction count only once it is committed.
    const auto knownInstruments = instrumentIds_;
    auto newVisitIds = visitIds_;
    // instrumentIds_ is changed in place, because instrumentId looks there, and must be put back
    // on failure: it would otherwise name rows that the rollback removed. New visit ids go into a
    // copy that is simply dropped.
    auto restore = [&] { instrumentIds_ = knownInstruments; };
    std::optional<qint64> sessionId = sessionId_;
    // A session comes into the file with its first instrument.
    if (!sessionId && session_ && !exchanges_.empty()) {
        HandleStatement insert(handleStatements_, database_,
                               "INSERT INTO session(started_at, utc_offset, operator,"
                               " tool_version) VALUES(?, ?, ?, ?)",
                               error, code);
        if (!insert.run(session_->startedAt, session_->utcOffset, textOf(session_->operatorName),
                        textOf(session_->toolVersion))) {
            return false;
        }
        sessionId = insert.lastId();
    }
    // Without a session row there is nothing for the other rows to refer to, so the transaction is
    // closed empty.
    if (!sessionId) {
        return commit.run();
    }

    HandleStatement insertVisit(handleStatements_, database_,
                                "INSERT INTO visit(session_id, instrument_id, com,"
                                " device, baud, station) VALUES(?, ?, ?, ?, ?, ?)",
                                error, code);
    // Gives the visit's row id, inserting the row when the visit is first needed. The insert
    // leaves out the times, counts and sequence numbers; marking the visit dirty has the update at
    // the end fill them in.
    auto visitId = [&](int visit) -> std::optional<qint64> {
        if (const auto known = newVisitIds.find(visit); known != newVisitIds.end()) {
            return known->second;
        }
        const VisitFacts& facts = visits_[visit];
        const auto instrument = instrumentId(facts, error, code);
        if (!instrument) {
            return std::nullopt;
        }
        // Lets a later visit to the same instrument in this batch find the id without a query.
        instrumentIds_[facts.identity] = *instrument;
        if (!insertVisit.run(*sessionId, *instrument, facts.com, textOf(facts.device), facts.baud,
                             facts.station)) {
            return std::nullopt;
        }
        newVisitIds[visit] = insertVisit.lastId();
        visitDirty_[visit] = true;
        return newVisitIds[visit];
    };

    HandleStatement insertExchange(handleStatements_, database_,
                                   "INSERT INTO exchange(visit_id, seq, at, purpose,"
                                   " outcome, exception, round_trip_us, request, reply)"
                                   " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   error, code);
    HandleStatement insertReading(
        handleStatements_, database_,
        "INSERT INTO reading(exchange_id, raw, start_register) VALUES(?, ?, ?)", error, code);
    HandleStatement insertWrite(
        handleStatements_, database_,
        "INSERT INTO parameter_write(exchange_id, visit_id, parameter, typed,"
        " typed_text, sent, answered) VALUES(?, ?, ?, ?, ?, ?, ?)",
        error, code);
    HandleStatement insertAddress(handleStatements_, database_,
                                  "INSERT INTO address_change(exchange_id, visit_id,"
                                  " from_station, to_station, answered)"
                                  " VALUES(?, ?, ?, ?, ?)",
                                  error, code);
    HandleStatement insertInfo(handleStatements_, database_,
                               "INSERT INTO device_info(exchange_id, visit_id, text)"
                               " VALUES(?, ?, ?)",
                               error, code);
    for (const ExchangeRow& row : exchanges_) {
        const auto visit = visitId(row.visit);
        if (!visit) {
            restore();
            return false;
        }
        const QVariant exception = row.exceptionCode ? QVariant(*row.exceptionCode) : QVariant();
        if (!insertExchange.run(*visit, static_cast<qint64>(row.seq), row.at, row.purpose,
                                row.outcome, exception, row.roundTripUs, row.request, row.reply)) {
            restore();
            return false;
        }
        // Read before the detail inserts below, each of which changes the connection's last rowid.
        const qint64 exchange = insertExchange.lastId();
        // A detail the row does not have counts as done and one it has must be inserted; the first
        // failure skips the rest.
        const bool detailed =
            (!row.readingRaw || insertReading.run(exchange, *row.readingRaw, row.readingStart)) &&
            (!row.write ||
             insertWrite.run(exchange, *visit, row.write->parameter, row.write->typed,
                             textOf(row.write->typedText), row.write->sent, row.write->answered)) &&
            (!row.address || insertAddress.run(exchange, *visit, row.address->fromStation,
                                               row.address->toStation, row.address->answered)) &&
            (!row.deviceInfo || insertInfo.run(exchange, *visit, textOf(*row.deviceInfo)));
        if (!detailed) {
            restore();
            return false;
        }
    }

    HandleStatement confirmWrite(handleStatements_, database_,
                                 "UPDATE parameter_write SET confirmed=?, read_back=?,"
                                 " checked_by_seq=? WHERE exchange_id=(SELECT id FROM"
                                 " exchange WHERE visit_id=? AND seq=?)",
                                 error, code);
    HandleStatement confirmAddress(handleStatements_, database_,
                                   "UPDATE address_change SET confirmed=? WHERE"
                                   " exchange_id=(SELECT id FROM exchange WHERE"
                                   " visit_id=? AND seq=?)",
                                   error, code);
    // Runs after the exchanges, since the write being confirmed may have been inserted in this
    // very batch. It is found by its visit and sequence number, and an update that finds no row
    // still counts as done.
    for (const ConfirmationRow& row : confirmations_) {
        const auto visit = visitId(row.visit);
        const bool done =
            visit && (row.address ? confirmAddress.run(row.confirmed, *visit,
                                                       static_cast<qint64>(row.writeSeq))
                                  : confirmWrite.run(row.confirmed, row.readBack,
                                                     static_cast<qint64>(row.checkedBySeq), *visit,
                                                     static_cast<qint64>(row.writeSeq)));
        if (!done) {
            restore();
            return false;
        }
    }

    HandleStatement insertLineLoss(handleStatements_, database_,
                                   "INSERT INTO line_loss(session_id, at, com, device,"
                                   " baud) VALUES(?, ?, ?, ?, ?)",
                                   error, code);
    for (const LineLossRow& row : lineLosses_) {
        if (!insertLineLoss.run(*sessionId, row.at, row.com, textOf(row.device), row.baud)) {
            restore();
            return false;
        }
    }

    HandleStatement updateVisit(handleStatements_, database_,
                                "UPDATE visit SET instrument_id=?, station=?,"
                                " first_seen=?, last_seen=?, exchanges=?, writes=?,"
                                " as_found_seq=?, as_left_seq=?, last_complete_seq=?"
                                " WHERE id=?",
                                error, code);
    for (const auto& [visit, dirty] : visitDirty_) {
        const auto id = newVisitIds.find(visit);
        // A visit without a row in the file is passed over; visitId marks it dirty again when it
        // inserts the row.
        if (!dirty || id == newVisitIds.end()) {
            continue;
        }
        const VisitFacts& facts = visits_[visit];
        // Looked up again because the visit's identity may have changed since its row was
        // inserted; the update then moves the visit to the other instrument.
        const auto instrument = instrumentId(facts, error, code);
        if (!instrument) {
            restore();
            return false;
        }
        instrumentIds_[facts.identity] = *instrument;
        if (!updateVisit.run(*instrument, facts.station, facts.firstSeen, facts.lastSeen,
                             facts.exchanges, facts.writes, optionalSeq(facts.asFoundSeq),
                             optionalSeq(facts.asLeftSeq), optionalSeq(facts.lastCompleteSeq),
                             id->second)) {
            restore();
            return false;
        }
    }
    // The commit can fail as well, so the ids are taken over only after it.
    if (!commit.run()) {
        restore();
        return false;
    }
    sessionId_ = sessionId;
    visitIds_ = std::move(newVisitIds);
    for (auto& [visit, dirty] : visitDirty_) {
        dirty = false;
    }
    return true;
}

// Drops the oldest rows that are not urgent until kMaxPending are left. Urgent rows stay even
// above the limit: with 3 rows too many and only 2 not urgent, those 2 go and the queue stays one
// over.
void RecordStore::trim() {
    std::size_t excess = exchanges_.size() > kMaxPending ? exchanges_.size() - kMaxPending : 0;
    for (auto row = exchanges_.begin(); excess > 0 && row != exchanges_.end();) {
        if (!row->urgent()) {
            row = exchanges_.erase(row);
            --excess;
        } else {
            ++row;
        }
    }
}

} // namespace kt::record
