#include "app_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace kt {

QImage appIconImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 80, 30));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    QPainterPath band(QPointF(5, 7));
    band.cubicTo(QPointF(14, 9), QPointF(18, 23), QPointF(27, 25));
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(band);
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8);
}

QIcon appIcon() { return QIcon(QPixmap::fromImage(appIconImage())); }

} // namespace kt
