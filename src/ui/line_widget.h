#pragma once

#include <QPoint>
#include <QWidget>

namespace kt {

// A straight one-pixel black line between two points of its parent.
class LineWidget : public QWidget {
    Q_OBJECT

public:
    LineWidget(QPoint from, QPoint to, QWidget* parent);

    QPoint from() const { return from_; }
    QPoint to() const { return to_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint from_;
    QPoint to_;
};

} // namespace kt
