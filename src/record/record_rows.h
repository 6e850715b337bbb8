#pragma once

// What the recorder hands the store: plain rows, kept in memory until a commit takes them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt::record {

struct SessionFacts {
    std::int64_t startedAt = 0; // ms since 1970 UTC
    int utcOffset = 0;          // seconds east of UTC at the start
    QString operatorName;
    QString toolVersion;
};

// One instrument at one port and station within the session: what its summary row says.
struct VisitFacts {
    int com = 0;
    QString device;
    int baud = 0;
    int station = 0;
    // "info:<device information>" once it was read in the session, else "port:COM<n>/<station>".
    QString identity;
    QString deviceInfo;
    std::int64_t firstSeen = 0;
    std::int64_t lastSeen = 0;
    int exchanges = 0;
    int writes = 0;
    std::optional<std::uint64_t> asFoundSeq;
    std::optional<std::uint64_t> asLeftSeq;
    // The last read of rows 0 to 8, before or after the last write: each write's as-left.
    std::optional<std::uint64_t> lastCompleteSeq;
};

struct WriteRow {
    int parameter = 0;
    double typed = 0.0;
    QString typedText; // as it stood in the value box
    int sent = 0;
    bool answered = false;
};

struct AddressRow {
    int fromStation = 0;
    int toStation = 0;
    bool answered = false;
};

struct ExchangeRow {
    int visit = 0; // the recorder's number of the visit
    std::uint64_t seq = 0;
    std::int64_t at = 0;
    QString purpose; // the purpose's file word ("poll")
    QString outcome; // the outcome's file word ("no-reply")
    std::optional<int> exceptionCode;
    std::int64_t roundTripUs = 0;
    QByteArray request;
    QByteArray reply;
    std::optional<QByteArray> readingRaw;
    int readingStart = 0; // the register the reading starts at
    std::optional<WriteRow> write;
    std::optional<AddressRow> address;
    std::optional<QString> deviceInfo;

    // Whether it is committed at once: everything but a tick of polling, which waits for the
    // next batch.
    bool urgent() const { return !polled; }
    bool polled = false;
};

// The line went away while the session's instruments were on it.
struct LineLossRow {
    std::int64_t at = 0;
    int com = 0;
    QString device;
    int baud = 0;
};

struct ConfirmationRow {
    int visit = 0;
    std::uint64_t writeSeq = 0;
    std::uint64_t checkedBySeq = 0;
    bool address = false;
    bool confirmed = false;
    int readBack = 0;
};

} // namespace kt::record
