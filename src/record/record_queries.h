#pragma once

// What the record holds, read back for the record view, the report and the exports. Each query
// reads summary rows and the few exchanges they name, never the whole polling history.

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kt::record {

// An SQL expression: the serial number of the instrument entry `entry` (a table alias) stands
// for, that of the entry it is joined to, '' where none is known.
QString serialOfEntry(const QString& entry);

struct InstrumentSummary {
    qint64 id = 0;
    QString identity;
    QString name;
    QString deviceInfo;
    int com = 0;
    int station = 0;
    qint64 firstSeen = 0;
    qint64 lastSeen = 0;
    int writes = 0;
    int sessions = 0;
    QString serialNumber; // the instrument's, once a calibration made it known

    // The name given in the view, else the device information, else port and station, with
    // the serial number where it is known.
    QString title() const;
};

// Rows 0 to 8 of one complete read.
struct RegisterSnapshot {
    qint64 at = 0;
    std::array<std::uint16_t, 9> raw{};
    QString text(int row) const;
};

enum class Confirmed { Yes, No, Unread };

struct WriteEntry {
    qint64 at = 0;
    qint64 seq = 0;
    int parameter = 0;
    double typed = 0.0;
    // As the operator typed it; a record of an earlier version kept the number only.
    QString typedText;
    int sent = 0;
    bool answered = false;
    Confirmed confirmed = Confirmed::Unread;
    std::optional<int> readBack;
};

struct AddressEntry {
    qint64 at = 0;
    int fromStation = 0;
    int toStation = 0;
    bool answered = false;
    Confirmed confirmed = Confirmed::Unread;
};

// A correction of the record: what was changed, when and by whom, and the value it replaced.
struct EditEntry {
    qint64 at = 0;
    int utcOffset = 0;
    QString editor;
    QString what; // operator, name, join
    QString previous;
    QString value;
};

// One instrument in one session, with its as-found and as-left reads and its writes in order.
struct SessionRecord {
    qint64 visitId = 0;
    qint64 sessionId = 0;
    qint64 instrumentId = 0;
    qint64 startedAt = 0;
    int utcOffset = 0;
    QString operatorName;
    QString toolVersion;
    int com = 0;
    QString device;
    int baud = 0;
    int station = 0;
    QString deviceInfo;
    QString serialNumber; // the instrument's, where a calibration made it known
    qint64 firstSeen = 0;
    qint64 lastSeen = 0;
    int exchanges = 0;
    std::optional<RegisterSnapshot> asFound;
    std::optional<RegisterSnapshot> asLeft;
    // The last read of rows 0 to 8 in the session, and its request number.
    std::optional<RegisterSnapshot> lastComplete;
    qint64 lastCompleteSeq = -1;
    std::vector<WriteEntry> writes;
    std::vector<AddressEntry> addressChanges;
    // The corrections of this session and of its instrument's entry, in order.
    std::vector<EditEntry> edits;
    // When the line went away during the session, on this visit's port.
    std::vector<qint64> lineLosses;

    // The text of the written row in the last complete read after `write`; empty where none
    // came.
    QString asLeftOf(const WriteEntry& write) const;

    // Writes that no later read confirmed (unread or read back otherwise).
    int unconfirmedWrites() const;
    // A time of this session as the technician's clock showed it, with its offset.
    QString timeText(qint64 at) const;
    // The same, shorter: date and time of day without the offset.
    QString clockText(qint64 at) const;
};

// The instruments with at least one session, the last seen first; an entry joined to another
// is shown as that one, with its sessions. `search` keeps those whose name, device information
// or port matches it, or, as YYYY-MM-DD, those seen that day.
std::vector<InstrumentSummary> instruments(const QSqlDatabase& database,
                                           const QString& search = {});

// The instrument's sessions, the latest first, each complete.
std::vector<SessionRecord> sessionsOf(const QSqlDatabase& database, qint64 instrument);

// What the list of an instrument's sessions shows of each: one query for them all.
struct SessionLine {
    qint64 visitId = 0;
    qint64 firstSeen = 0;
    QString operatorName;
    int writes = 0;
    int unconfirmedWrites = 0;
};
std::vector<SessionLine> sessionLinesOf(const QSqlDatabase& database, qint64 instrument);

// One instrument in one session, complete; none when the record has no such visit.
std::optional<SessionRecord> sessionOfVisit(const QSqlDatabase& database, qint64 visit);

// Every session since `since` (ms, 0 for all) that holds a write, oldest first.
std::vector<SessionRecord> sessionsWithWrites(const QSqlDatabase& database, qint64 since);

QString confirmedToken(Confirmed confirmed); // yes, no, unread
QString confirmedWords(Confirmed confirmed); // 已确认, 未确认（读回不同）, 未读回

} // namespace kt::record
