/*
 * Turns finished exchanges into rows for the store and keeps running totals for each instrument
 * visit in memory. An exchange is first matched to a visit by port and station; without one it
 * leaves no row. Its readings, write, address change or device information then update the visit's
 * facts, and facts and row go to the store together. Later confirmations find their visit through
 * the id of the write they check, so the exchange of a write has to arrive here before its
 * confirmation. The session's operator can change only until the first visit exists.
 */
#include "record/recorder.h"

#include "exchange/outcome_text.h"
#include "exchange/purposes.h"
#include "modbus/instrument_protocol.h"
#include "record/record_store.h"

namespace kt::record {

namespace {

// Packs the raw register values as two bytes each, high byte first: 0x1234 becomes 0x12, 0x34, so
// nine readings give 18 bytes. An empty list gives an empty array.
QByteArray rawOf(const std::vector<exchange::RegisterReading>& readings) {
    QByteArray raw;
    raw.reserve(static_cast<qsizetype>(readings.size() * 2));
    for (const exchange::RegisterReading& reading : readings) {
        raw.append(static_cast<char>(reading.raw >> 8));
        raw.append(static_cast<char>(reading.raw & 0xff));
    }
    return raw;
}

// Rows 0 to 8 as the register table names them: a main window's read from register 0 with
// function 3 of at least 9 registers. A read from another register holds other registers in its
// rows; a calibration's reads have their own comparisons.
bool complete(const exchange::Request& request,
              const std::vector<exchange::RegisterReading>& readings) {
    return exchange::purposeFacts(request.purpose).sender == exchange::Sender::MainWindow &&
           request.function() == protocol::kReadHoldingRegisters && request.firstField() == 0 &&
           readings.size() >= static_cast<std::size_t>(kRecordedRows);
}

// Whether the station answered with a frame of its own: the instrument is there. The address
// read goes to the broadcast station, so only its decoded reply names an instrument.
bool answered(const exchange::Ended& ended) {
    if (ended.outcome == exchange::Outcome::Ok) {
        return true;
    }
    return ended.outcome == exchange::Outcome::Exception &&
           exchange::purposeFacts(ended.request.purpose).reply !=
               exchange::ReplyShape::AnyStationOne;
}

} // namespace

QString identityOf(const QString& deviceInfo, int com, int station) {
    if (!deviceInfo.isEmpty()) {
        return QStringLiteral("info:") + deviceInfo;
    }
    return QStringLiteral("port:COM%1/%2").arg(com).arg(station);
}

Recorder::Recorder(RecordStore& store, const SessionFacts& session)
    : store_(store), session_(session) {
    store_.setSession(session_);
}

void Recorder::setOperator(const QString& name) {
    if (started()) {
        return;
    }
    session_.operatorName = name;
    store_.setSession(session_);
}

// Returns an index into visits_, which the two maps also hold, so entries there must not be
// removed or reordered.
std::optional<int> Recorder::visitFor(const exchange::Ended& ended, int station) {
    const exchange::Request& request = ended.request;
    const auto key = std::make_pair(request.comNumber, station);
    if (const auto known = visitByPortAndStation_.find(key);
        known != visitByPortAndStation_.end()) {
        return known->second;
    }
    // This test comes after the lookup, so a timeout at a station that answered earlier is still
    // recorded under its visit; only an unknown station has to answer first.
    if (!answered(ended)) {
        return std::nullopt;
    }
    VisitFacts facts;
    facts.com = request.comNumber;
    facts.device = request.device;
    facts.baud = request.baud;
    facts.station = station;
    // Port and station serve as the identity until device information with text is read.
    facts.identity = identityOf(QString(), request.comNumber, station);
    facts.firstSeen = exchange::epochMs(request.sentAt);
    visits_.push_back(facts);
    const int visit = static_cast<int>(visits_.size()) - 1;
    visitByPortAndStation_[key] = visit;
    return visit;
}

void Recorder::exchangeEnded(const exchange::Ended& ended) {
    using exchange::Outcome;
    using exchange::Purpose;
    const exchange::Request& request = ended.request;
    const bool ok = ended.outcome == Outcome::Ok;
    int station = request.station();
    // A decoded address reply names the real station, which replaces the one the request was sent
    // to.
    if (const auto* address = std::get_if<exchange::AddressPayload>(&ended.payload)) {
        station = address->address;
    }
    const auto known = visitFor(ended, station);
    if (!known) {
        return; // no instrument: the traffic log has the exchange
    }
    const int visit = *known;
    // The reference is taken after visitFor, which may grow visits_ and would invalidate an
    // earlier one.
    VisitFacts& facts = visits_[static_cast<std::size_t>(visit)];

    ExchangeRow row;
    row.visit = visit;
    row.seq = request.id;
    row.at = exchange::epochMs(request.sentAt);
    row.purpose = exchange::purposeToken(request.purpose);
    row.polled = request.purpose == Purpose::Poll;
    row.outcome = exchange::outcomeToken(ended.outcome);
    if (ended.exceptionCode) {
        row.exceptionCode = *ended.exceptionCode;
    }
    // Milliseconds become whole microseconds, with any fraction cut off: 12.5 ms is stored as
    // 12500.
    row.roundTripUs = static_cast<std::int64_t>(ended.roundTripMs * 1000.0);
    row.request = QByteArray(reinterpret_cast<const char*>(request.frame.data()),
                             static_cast<qsizetype>(request.frame.size()));
    row.reply = ended.received;

    if (const auto* readings =
            std::get_if<std::vector<exchange::RegisterReading>>(&ended.payload)) {
        row.readingRaw = rawOf(*readings);
        row.readingStart = request.firstField();
        if (complete(request, *readings)) {
            // As-found is the first complete read, and only if no write was tried before it. With
            // complete read 5, write 6 and complete read 7, as-found stays 5 and as-left ends as
            // 7.
            if (facts.writes == 0 && !facts.asFoundSeq) {
                facts.asFoundSeq = request.id;
            }
            facts.asLeftSeq = request.id;
            facts.lastCompleteSeq = request.id;
        }
    }
    if (request.purpose == Purpose::Write || request.purpose == Purpose::CalibrationWrite) {
        row.write = WriteRow{request.parameter, request.typed, request.typedText,
                             request.secondField(), ok};
        // Counted whether or not the write succeeded. As-left is emptied as well, because earlier
        // readings no longer show the state after this write; the next complete read sets it
        // again, while lastCompleteSeq keeps its value.
        ++facts.writes;
        facts.asLeftSeq.reset();
        visitOfWrite_[request.id] = visit;
    } else if (request.purpose == Purpose::AddressChange) {
        row.address = AddressRow{request.station(), request.targetAddress, ok};
        visitOfWrite_[request.id] = visit;
        // With station 1 moved to 5 on COM3, key (3, 1) is dropped and (3, 5) leads to the same
        // visit. An instrument that answers at 1 later therefore gets a visit of its own. A failed
        // change leaves the keys alone.
        if (ok) {
            // The same instrument answers at its new address from now on.
            visitByPortAndStation_.erase(std::make_pair(request.comNumber, station));
            visitByPortAndStation_[std::make_pair(request.comNumber, request.targetAddress)] =
                visit;
            facts.station = request.targetAddress;
        }
    } else if (const auto* info = std::get_if<exchange::DeviceInfoPayload>(&ended.payload)) {
        row.deviceInfo = info->text;
        // An empty text leaves the identity and information known so far in place.
        if (!info->text.isEmpty()) {
            facts.deviceInfo = info->text;
            facts.identity = identityOf(info->text, facts.com, facts.station);
        }
    }
    facts.lastSeen = exchange::epochMs(ended.endedAt);
    ++facts.exchanges;
    store_.setVisit(visit, facts);
    store_.add(std::move(row));
}

void Recorder::portChanged(const exchange::PortEvent& event) {
    if (event.state == exchange::PortState::Lost && started()) {
        store_.add(
            LineLossRow{exchange::epochMs(event.at), event.comNumber, event.device, event.baud});
    }
}

void Recorder::writeChecked(const exchange::Confirmation& confirmation) {
    const auto visit = visitOfWrite_.find(confirmation.writeId);
    // Writes that were not tied to a visit have no entry here, so their confirmations are dropped.
    if (visit == visitOfWrite_.end()) {
        return;
    }
    ConfirmationRow row;
    row.visit = visit->second;
    row.writeSeq = confirmation.writeId;
    row.checkedBySeq = confirmation.checkedById;
    row.address = confirmation.purpose == exchange::Purpose::AddressChange;
    row.confirmed = confirmation.confirmed;
    row.readBack = confirmation.readBack;
    store_.add(row);
}

} // namespace kt::record
