#pragma once

#include "exchange/exchange_facts.h"
#include "record/record_rows.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kt::record {

class RecordStore;

// Turns the facts of each exchange into the record's rows: one visit per port and station in
// the session (the instrument, known by its device information once that was read, else by
// port and station), its exchanges with their readings, writes, address changes and device
// information, and the exchanges that were its as-found and as-left reads. An instrument comes
// into the record with its first reply of its own (decoded, or an exception reply); a station
// that never answered is none, and its exchanges stay in the traffic log only.
class Recorder : public exchange::Observer {
public:
    Recorder(RecordStore& store, const SessionFacts& session);

    void exchangeEnded(const exchange::Ended& ended) override;
    void writeChecked(const exchange::Confirmation& confirmation) override;
    // A line that goes away is a fact of the session, once an instrument has answered in it.
    void portChanged(const exchange::PortEvent& event) override;

    // The operator of the session if it has not started (no instrument has answered yet);
    // a session keeps the operator it started with, later names go to the sessions after it.
    void setOperator(const QString& name);
    const SessionFacts& session() const { return session_; }
    bool started() const { return !visits_.empty(); }

private:
    // The visit of the exchange's port and `station`; none while that station never answered.
    std::optional<int> visitFor(const exchange::Ended& ended, int station);

    RecordStore& store_;
    SessionFacts session_;
    std::vector<VisitFacts> visits_;
    std::map<std::pair<int, int>, int> visitByPortAndStation_;
    std::map<std::uint64_t, int> visitOfWrite_;
};

// "info:<text>" or "port:COM<n>/<station>".
QString identityOf(const QString& deviceInfo, int com, int station);

// A complete register read: rows 0 to 8, the four readings and the five parameters.
inline constexpr int kRecordedRows = 9;

} // namespace kt::record
