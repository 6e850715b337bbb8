#include "line_widget.h"

#include <QPainter>

namespace kt {

LineWidget::LineWidget(QPoint from, QPoint to, QWidget* parent)
    : QWidget(parent), from_(from), to_(to) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect box = QRect(from, to).normalized();
    setGeometry(box.x(), box.y(), box.width() + 1, box.height() + 1);
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(from_ - pos(), to_ - pos());
}

} // namespace kt
