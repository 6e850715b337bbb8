#include "pictured_scroll_bar.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace kt {

PicturedScrollBar::PicturedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

PicturedScrollBar::Look PicturedScrollBar::lookOf(const QStyleOptionSlider& option) const {
    Look look;
    look.rect = option.rect;
    look.slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    look.state = option.state;
    look.active = option.activeSubControls;
    look.atMinimum = option.sliderPosition == option.minimum;
    look.atMaximum = option.sliderPosition == option.maximum;
    look.palette = option.palette.cacheKey();
    look.ratio = devicePixelRatioF();
    return look;
}

void PicturedScrollBar::draw(const QStyleOptionSlider& option, qreal ratio) {
    picture_ = QImage(rect().size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    // Band by band, each drawn whole into a picture of its own height and copied in: a band's
    // fills end at its edges whatever clips the style sets.
    const int bandHeight = std::max(1, static_cast<int>(kBandLines / ratio));
    QImage band(QSize(width(), bandHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    QPainter onPicture(&picture_);
    onPicture.setCompositionMode(QPainter::CompositionMode_Source);
    for (int top = 0; top < height(); top += bandHeight) {
        band.fill(Qt::transparent);
        {
            QPainter inBand(&band);
            inBand.translate(0, -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &inBand, this);
        }
        onPicture.drawImage(QPoint(0, top), band);
    }
}

void PicturedScrollBar::paintEvent(QPaintEvent* event) {
    // Pressed, the bar shows which of its parts is held down, which only its own painting
    // knows.
    if (pressed_) {
        picture_ = QImage();
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    // The part under the pointer, found as the bar itself finds it.
    option.activeSubControls =
        underMouse() ? style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option,
                                                      mapFromGlobal(QCursor::pos()), this)
                     : QStyle::SC_None;
    const Look look = lookOf(option);
    if (picture_.isNull() || look != pictured_) {
        draw(option, look.ratio);
        pictured_ = look;
        ++drawings_;
    }
    QPainter(this).drawImage(QPoint(0, 0), picture_);
}

void PicturedScrollBar::changeEvent(QEvent* event) {
    // A new style draws the bar otherwise.
    if (event->type() == QEvent::StyleChange) {
        picture_ = QImage();
    }
    QScrollBar::changeEvent(event);
}

void PicturedScrollBar::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    QScrollBar::mousePressEvent(event);
}

void PicturedScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    pressed_ = event->buttons() != Qt::NoButton;
    update();
}

} // namespace kt
