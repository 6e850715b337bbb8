/*
 * Draws a line as a child widget just large enough for its two end points, letting mouse events
 * through to what lies beneath.
 */
#include "line_widget.h"

#include <QPainter>

#include <algorithm>

namespace kt {

LineWidget::LineWidget(QPoint from, QPoint to, QWidget* parent)
    : QWidget(parent), from_(from), to_(to) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The box holds both end points.
    setGeometry(QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                      QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))));
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    // The end points are in the parent's coordinates, while the painter starts at this widget's
    // corner: with pos() (72, 336), the point (80, 336) is drawn at (8, 0).
    painter.drawLine(from_ - pos(), to_ - pos());
}

} // namespace kt
