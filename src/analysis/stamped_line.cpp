/*
 * Paints one line of text through its own GlyphStamps, falling back to ordinary text drawing where
 * canStamp() refuses a character.
 */
#include "stamped_line.h"

#include <QPainter>

namespace kt {

StampedLine::StampedLine(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    // The layout ignores the hint's width, which is why sizeHint() can give 0 there; the height is
    // fixed to the hint's.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StampedLine::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        // A screen reader reads it as it would read a label.
        setAccessibleName(text);
        update();
    }
}

QSize StampedLine::sizeHint() const {
    return {0, fontMetrics().height()};
}

void StampedLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = palette().color(QPalette::WindowText);
    if (!GlyphStamps::canStamp(text_)) {
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
        return;
    }
    const qreal top = (height() - stamps_.lineHeight(font())) / 2;
    painter.setClipRect(rect());
    stamps_.draw(painter, font(), QPointF(0, top), text_, color);
}

} // namespace kt
