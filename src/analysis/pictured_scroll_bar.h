#pragma once

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace kt {

// A scroll bar that keeps the picture of itself and lays it on the screen again while nothing
// the style draws from has changed. Following the newest rows of a long log, the bar's slider
// stays at its least length at the bottom, yet every batch of rows changes its range and value
// and has it repainted. Drawn by the style in one go, a bar as tall as a table costs about half
// a millisecond, most of it in Qt's raster engine handing each fill of 96 lines or more to
// pooled threads and waiting for them; the picture is drawn in bands below that height.
class PicturedScrollBar : public QScrollBar {
public:
    explicit PicturedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Device lines drawn in one band: below the fills the raster engine splits.
    static constexpr int kBandLines = 80;

    // How many times the bar's picture has been drawn.
    int drawings() const { return drawings_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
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
    void draw(const QStyleOptionSlider& option, qreal ratio);

    bool pressed_ = false;
    Look pictured_;
    QImage picture_;
    int drawings_ = 0;
};

} // namespace kt
