#pragma once

#include <QString>

#include <chrono>

#include <cstdint>
#include <optional>

namespace kt::find {

// How a station showed itself.
enum class Answer {
    Reply,         // a reply that checks
    Exception,     // an exception reply: the station is there
    WrongSettings, // bytes that are no proper reply, on the normal retry too
    SeveralAtOnce, // several instruments answered at once: the line carries their replies ANDed
};

struct Found {
    int station = 0;
    int baud = 0;
    Answer answer = Answer::Reply;
    std::optional<std::uint8_t> exceptionCode;
    // The device information text; empty when the station did not give it.
    QString deviceInfo;
};

// Why a search ended.
enum class FindEnd {
    Completed,
    Stopped,    // the operator stopped it
    FirstFound, // "stop at the first find"
    PortClosed, // the port was closed under it
    LineLost,   // the line went away (adapter unplugged)
    NotOpen,    // the port was not open, or would not open at a baud rate
};

struct FindProgress {
    int done = 0;
    int total = 0;
    std::chrono::milliseconds left{0};
    int finds = 0;
};

// The operator's words for how a station answered, as the result table shows them.
QString answerText(const Found& found);
// The operator's words for the end of a search.
QString endText(FindEnd end);

} // namespace kt::find
