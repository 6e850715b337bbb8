#pragma once

#include <QProxyStyle>

namespace kt {

// The application's style with a narrower drop-down button on a list, whose edit field takes the
// room the button gives up: the window's 57 px lists then show three Chinese characters or five
// digits whole.
class NarrowArrowStyle : public QProxyStyle {
    Q_OBJECT

public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
};

} // namespace kt
