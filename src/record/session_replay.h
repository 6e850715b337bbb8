#pragma once

// One instrument's session read back from the record as the exchanges that ended in it, for
// the trend: the register reads with their readings and the parameter writes.

#include "exchange/exchange_facts.h"

#include <QSqlDatabase>

#include <cstddef>
#include <optional>

namespace kt::record {

// Rebuilds the ended register reads (single and polled) and parameter writes of visit `visit`
// (one instrument in one session) in the order they were sent, and hands each to `observer`
// as it is read: an eight-hour session at 50 ms is 576,000 reads, never all in memory at once.
// A read that ended well carries its readings (row k of the reply as the live reads give it);
// the reply bytes are not read back. The number of exchanges handed over, or none when the
// record could not be read.
std::optional<std::size_t> replaySession(const QSqlDatabase& database, qint64 visit,
                                         exchange::Observer& observer);

} // namespace kt::record
