#pragma once

// What the record tab shows of every bench, read from the shared record's server: the
// instruments each bench has seen, an instrument's sessions, and its calibrations whole, so
// that any certificate can be printed again from the server's rows.

#include "record/calibration_store.h"
#include "record/record_queries.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace kt::record {

// One instrument entry of one bench, in the file's terms (its id is the bench's own), as the
// bench's edits left it: named, and with the entries joined to it.
struct SharedInstrument {
    QString bench; // the bench's UUID
    QString benchName;
    InstrumentSummary entry;
};

// What the tab shows of one chosen instrument, the latest first.
struct SharedInstrumentRecord {
    SharedInstrument instrument;
    std::vector<SessionLine> sessions;
    std::vector<CalibrationSummary> calibrations;
    // Each calibration read whole, in the same order.
    std::vector<CalibrationRecord> certificates;
};

// Makes `server`'s connection read the rows' present states (instrument_now, visit_now), and
// one bench's calibrations with the file's own queries: views of the file's table names in the
// connection's temporary schema, each holding the rows of the bench last chosen. False with `error`
// set when the server would not make them.
bool prepareBenchViews(QSqlDatabase& server, QString* error);

// Every bench's instruments, the last seen first; `search` keeps those whose name, device
// information or bench name holds it. False with `error` set when the server cannot be read.
bool sharedInstruments(const QSqlDatabase& server, const QString& search,
                       std::vector<SharedInstrument>* result, QString* error);

// The instrument's sessions and calibrations; the connection's views must be prepared.
bool sharedInstrumentRecord(QSqlDatabase& server, SharedInstrumentRecord* record, QString* error);

} // namespace kt::record
