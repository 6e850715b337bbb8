#pragma once

namespace kt {

// Settings for the window system, made before the application object exists.
//
// On X11 the window's repaints are small (a lamp, a counter, the receive text) and come twice
// per read. Sent through shared memory, each one makes Qt wait for a round trip to the X
// server first, so that the server has finished reading the last one; sent in the request
// itself they need no reply. Leaves the choice alone when QT_XCB_NO_MITSHM is already set.
void prepareWindowSystem();

} // namespace kt
