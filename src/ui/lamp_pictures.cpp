#include "lamp_pictures.h"

namespace kt {

namespace {

struct LampColours {
    QRgb fill;
    QRgb rim;
    QRgb rimStep; // the inner corner of each diagonal step of the rim, which smooths it
    QRgb highlight;
    QRgb outside;
};

LampColours coloursOf(Lamp lamp) {
    const QRgb corner = qRgb(212, 208, 200);
    switch (lamp) {
    case Lamp::Connected:
        return {qRgb(40, 250, 2), qRgb(86, 162, 2), qRgb(119, 206, 27), qRgb(255, 255, 255),
                corner};
    case Lamp::Yellow:
        return {qRgb(250, 238, 2), qRgb(31, 30, 0), qRgb(218, 212, 170), qRgb(254, 253, 223),
                corner};
    case Lamp::NotConnected:
        break;
    }
    // No lighter step on the red lamp: its rim stays one pixel wide there too.
    const QRgb red = qRgb(255, 0, 0);
    return {red, qRgb(0, 0, 0), red, qRgb(255, 255, 255), qRgba(0, 0, 0, 0)};
}

// The disc covers rows and columns 1 to 14 of the 16 x 16 picture.
bool inDisc(int x, int y) {
    const double dx = x - 7.5;
    const double dy = y - 7.5;
    return dx * dx + dy * dy <= 49.0;
}

// A disc pixel beside the outside: together these form a one-pixel, 8-connected outline.
bool onRim(int x, int y) {
    return !inDisc(x - 1, y) || !inDisc(x + 1, y) || !inDisc(x, y - 1) || !inDisc(x, y + 1);
}

// An inner disc pixel that touches the outside only corner to corner, where the rim steps.
bool onRimStep(int x, int y) {
    return !inDisc(x - 1, y - 1) || !inDisc(x + 1, y - 1) || !inDisc(x - 1, y + 1) ||
           !inDisc(x + 1, y + 1);
}

bool inHighlight(int x, int y) {
    return (x == 5 || x == 6) && (y == 5 || y == 6);
}

} // namespace

QImage lampPicture(Lamp lamp) {
    const LampColours colours = coloursOf(lamp);
    QImage picture(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            QRgb pixel = colours.outside;
            if (inHighlight(x, y)) {
                pixel = colours.highlight;
            } else if (inDisc(x, y)) {
                pixel = onRim(x, y)       ? colours.rim
                        : onRimStep(x, y) ? colours.rimStep
                                          : colours.fill;
            }
            picture.setPixel(x, y, pixel);
        }
    }
    return picture;
}

} // namespace kt
