#pragma once

namespace kt {

class LineLease;

// What the views beside the main window (the finder, the calibration) may do with the main
// window's controller, and nothing more: borrow the line through its lease, ask whether the
// main window polls, and use a station found.
class LineAccess {
public:
    virtual ~LineAccess() = default;

    // The one lease of the main window's line (line_lease.h).
    virtual LineLease& lease() = 0;

    // Whether the main window's polling sends reads now.
    virtual bool polling() const = 0;

    // Sets the baud rate (reopening the port at it) and the station of the main window's
    // commands, as if the operator had chosen and typed them; refused, with the lease's
    // message, while the line is lent.
    virtual void useStation(int station, int baud) = 0;
};

} // namespace kt
