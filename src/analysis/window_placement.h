#pragma once

// Where the second window opens: beside the main window, never over it. Pure geometry, so that
// every screen can be tried without one.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kt {

struct WindowPlacement {
    // The second window's frame at its top left, and the size inside its frame.
    QPoint topLeft;
    QSize size;
    // Where the main window's frame stands: moved only when neither side had room for the
    // second window's least width and the screen has room for both side by side.
    QPoint mainTopLeft;
};

// `area` is the screen's available area, `mainFrame` the main window's frame, `frame` what a
// frame adds to a window's size (as the main window's has).
WindowPlacement placeBeside(const QRect& area, const QRect& mainFrame, QSize frame, QSize preferred,
                            QSize least);

} // namespace kt
