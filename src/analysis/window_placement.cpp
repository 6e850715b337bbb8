#include "analysis/window_placement.h"

#include <algorithm>

namespace kt {

// To the right of the main window when the screen has room there for its preferred width, else
// on the wider side, narrowed to fit. Where no side has room for its least width but the screen
// has room for both, the main window moves away from the wider side just enough, so that both
// are whole on the screen (a centred main window on a 1366 px wide screen leaves about 370 px on
// each side). On a screen narrower than both, a part of the second window stands past the
// screen's edge until it is moved.
WindowPlacement placeBeside(const QRect& area, const QRect& mainFrame, QSize frame, QSize preferred,
                            QSize least) {
    QRect main = mainFrame;
    const int leastFrameWidth = least.width() + frame.width();
    auto rightRoom = [&] { return area.right() - main.right(); };
    auto leftRoom = [&] { return main.left() - area.left(); };
    if (rightRoom() < leastFrameWidth && leftRoom() < leastFrameWidth &&
        area.width() >= main.width() + leastFrameWidth) {
        if (rightRoom() >= leftRoom()) {
            main.moveRight(area.right() - leastFrameWidth);
        } else {
            main.moveLeft(area.left() + leastFrameWidth);
        }
    }
    const bool right =
        rightRoom() >= preferred.width() + frame.width() || rightRoom() >= leftRoom();
    const int room = right ? rightRoom() : leftRoom();
    const int width = std::clamp(room - frame.width(), least.width(), preferred.width());
    const int height =
        std::clamp(area.height() - frame.height(), least.height(), preferred.height());
    const int frameWidth = width + frame.width();
    const int frameHeight = height + frame.height();
    const int x = right ? main.right() + 1 : main.left() - frameWidth;
    const int y =
        std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frameHeight));
    return {QPoint(x, y), QSize(width, height), main.topLeft()};
}

} // namespace kt
