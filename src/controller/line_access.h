#pragma once

#include <QString>

namespace kt {

class CommControl;

// What the views beside the main window (the finder, the calibration) may do with the main
// window's controller, and nothing more: hold the line while they use it and give it back,
// ask whether the main window polls, and use a station found.
class LineAccess {
public:
    virtual ~LineAccess() = default;

    // While the line is held, the main window's commands that would use the port or change it
    // are refused with the message of a port that cannot be used, and what arrives is not taken
    // for a reply; closing the port and line faults go on as ever.
    virtual void holdLine() = 0;
    virtual void releaseLine() = 0;
    virtual bool lineHeld() const = 0;

    // Whether the main window's polling sends reads now.
    virtual bool polling() const = 0;

    // Sets the baud rate (reopening the port at it) and the station of the main window's
    // commands, as if the operator had chosen and typed them.
    virtual void useStation(int station, int baud) = 0;
};

// Why a view beside the main window may not take the line now (the port is not open, or the
// main window polls), in the window's language; empty when it may.
QString lineRefusal(const CommControl& comm, const LineAccess& mainWindow);

} // namespace kt
