#pragma once

#include <QProxyStyle>

namespace kt {

// The application's style, with the panel of a text box (its field and rounded frame) drawn once
// for each size, state and palette and then copied. A new value repaints the whole box, and the
// antialiased frame drawn afresh costs several times the box's text.
//
// Only for a box that fills its background with a solid colour: the panel is drawn over that
// colour, as it is in the box, so that the copy has the box's own pixels.
class CachedPanelStyle : public QProxyStyle {
    Q_OBJECT

public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

} // namespace kt
