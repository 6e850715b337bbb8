#include "lamp_pictures.h"

namespace kt {

namespace {

struct LampColours {
    QRgb fill;
    QRgb rim;
    QRgb rimStep;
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
    return {qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgba(0, 0, 0, 0)};
}

// The disc covers rows and columns 1 to 14 of the 16 x 16 picture.
bool inDisc(int x, int y) {
    if (x < 0 || y < 0 || x > 15 || y > 15) {
        return false;
    }
    const double dx = x - 7.5;
    const double dy = y - 7.5;
    return dx * dx + dy * dy <= 49.0;
}

} // namespace

QImage lampPicture(Lamp lamp) {
    const LampColours colours = coloursOf(lamp);
    QImage picture(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            QRgb pixel = colours.outside;
            if (inDisc(x, y)) {
                const bool edge = !inDisc(x - 1, y) || !inDisc(x + 1, y) || !inDisc(x, y - 1) ||
                                  !inDisc(x, y + 1);
                const bool diagonalStep = !edge && (!inDisc(x - 1, y - 1) || !inDisc(x + 1, y - 1) ||
                                                    !inDisc(x - 1, y + 1) || !inDisc(x + 1, y + 1));
                pixel = edge ? colours.rim : diagonalStep ? colours.rimStep : colours.fill;
                if ((x == 5 || x == 6) && (y == 5 || y == 6)) {
                    pixel = colours.highlight;
                }
            }
            picture.setPixel(x, y, pixel);
        }
    }
    return picture;
}

} // namespace kt
