/*
 * Paints the panels of line edits through Qt's pixmap cache. drawPrimitive() looks up a key made
 * from the drawing's inputs, lets the base style draw the panel on a miss, and copies the pixmap
 * to the box's place. Other elements, and boxes without a solid fill of their own, go straight to
 * the base style.
 */
#include "cached_panel_style.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionFrame>
#include <QWidget>

namespace kt {

namespace {

// A gradient, a texture or an unfilled background could not be reproduced by filling with one
// colour.
bool fillsSolidBackground(const QWidget* widget) {
    return widget != nullptr && widget->autoFillBackground() &&
           widget->palette().brush(widget->backgroundRole()).style() == Qt::SolidPattern;
}

// Every input of the drawing; a palette's key changes with any of its colours.
QString panelKey(const QStyleOptionFrame& frame, const QWidget& widget, qreal ratio) {
    return QString::asprintf(
        "kt-panel-%dx%d-%u-%llx-%llx-%d-%d-%d-%u-%d-%g", frame.rect.width(), frame.rect.height(),
        uint(frame.state), static_cast<unsigned long long>(frame.palette.cacheKey()),
        static_cast<unsigned long long>(widget.palette().cacheKey()), int(widget.backgroundRole()),
        frame.lineWidth, frame.midLineWidth, uint(frame.features), int(frame.direction), ratio);
}

} // namespace

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || frame == nullptr || !fillsSolidBackground(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QString key = panelKey(*frame, *widget, ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        // Sized in device pixels: a 100 x 20 box at ratio 1.5 gets a 150 x 30 pixmap, which the
        // ratio set next maps back to logical size.
        panel = QPixmap(frame->rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        panel.fill(widget->palette().color(widget->backgroundRole()));
        // The key leaves out the position, so one panel drawn at the origin serves equal boxes
        // anywhere.
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter onPanel(&panel);
        onPanel.setRenderHints(painter->renderHints());
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        onPanel.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(frame->rect.topLeft(), panel);
}

} // namespace kt
