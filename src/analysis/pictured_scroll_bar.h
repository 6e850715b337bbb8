#pragma once

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace kt {

// A scroll bar that keeps the picture of itself and lays it on the screen again while nothing
// the style draws from has changed. Following the newest rows of a long log, the bar's slider
// stays at its least length at the bottom, yet every batch of rows changes its range and value
// and has it repainted: drawn by the style, a bar as tall as a table costs about a millisecond,
// most of it in Qt's raster engine handing its fills to pooled threads and waiting for them.
class PicturedScrollBar : public QScrollBar {
public:
    explicit PicturedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // How many times the style has drawn the bar.
    int drawings() const { return drawings_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the style draws the bar from.
    struct Look {
        QRect rect;
        QRect slider;
        QStyle::State state;
        QStyle::SubControls active;
        bool atMinimum = false;
        bool atMaximum = false;
        qint64 palette = 0;
        qreal ratio = 1;
        bool operator==(const Look&) const = default;
    };
    Look lookOf(const QStyleOptionSlider& option) const;

    bool pressed_ = false;
    Look pictured_;
    QImage picture_;
    int drawings_ = 0;
};

} // namespace kt
