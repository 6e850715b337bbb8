#pragma once

// One instrument's session read back from the record as the exchanges that ended in it, for
// the trend: the register reads with their readings and the parameter writes.

#include "exchange/exchange_facts.h"

#include <QSqlDatabase>

#include <cstddef>
#include <optional>

namespace kt::record {

// How far a replay got.
struct ReplayedPart {
    std::size_t handed = 0;
    // The request number of the last exchange handed over (replaySpan: its key); the next part
    // follows it.
    qint64 lastSeq = -1;
    // Nothing is left after it.
    bool complete = true;
};

// An event loop turn's share of a session: a few milliseconds of reading.
inline constexpr int kReplayPartSize = 5000;

// Rebuilds the ended register reads (single and polled) and parameter writes of visit `visit`
// (one instrument in one session) that follow request `afterSeq`, at most `limit` of them (or
// all for -1), in the order they were sent, and hands each to `observer` as it is read: an
// eight-hour session at 50 ms is 576,000 reads, never all in memory at once. A read that ended
// well carries its readings (row k of the reply, as the live reads give them); the reply bytes
// are not read back. None when the record could not be read, or its reading failed part-way
// (what was handed over by then stays handed).
std::optional<ReplayedPart> replaySession(const QSqlDatabase& database, qint64 visit,
                                          exchange::Observer& observer, qint64 afterSeq = -1,
                                          int limit = -1);

// The ended register reads and parameter writes of session `session` (every instrument in it)
// sent in [fromMs, toMs) after the exchange keyed `afterKey`, at most `limit`, in the order they
// were sent, handed to `observer` as replaySession() hands them: a span of a long session read
// back at full resolution, in parts. None when the record could not be read.
std::optional<ReplayedPart> replaySpan(const QSqlDatabase& database, qint64 session, qint64 fromMs,
                                       qint64 toMs, exchange::Observer& observer, int limit,
                                       qint64 afterKey = -1);

} // namespace kt::record
