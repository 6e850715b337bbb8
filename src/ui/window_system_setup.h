#pragma once

namespace kt {

// Settings for the window system and the event loop, made before the application object
// exists. Each one leaves the choice alone when the user has set its variable already.
//
// On X11 the window's repaints are small (a lamp, a counter, the receive text). Sent through
// shared memory, each one makes Qt wait for a round trip to the X server first, so that the
// server has finished reading the last one; sent in the request itself they need no reply.
//
// The event loop is Qt's own rather than GLib's: GLib wakes its loop through an event
// descriptor whenever a socket notification is switched on or off, which the serial line does
// on every request and reply.
void prepareWindowSystem();

} // namespace kt
