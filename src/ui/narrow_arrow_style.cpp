#include "narrow_arrow_style.h"

#include <QStyleOptionComplex>

namespace kt {

namespace {

// Room for the arrow and the line that separates the button from the field.
constexpr int kArrowWidth = 12;

} // namespace

QRect NarrowArrowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl part, const QWidget* widget) const {
    const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField)) {
        return rect;
    }
    const int given =
        QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget).width() -
        kArrowWidth;
    if (given <= 0) {
        return rect;
    }
    // Moved in left-to-right terms: the button ends where it did, the field follows its start.
    QRect logical = visualRect(option->direction, option->rect, rect);
    if (part == SC_ComboBoxArrow) {
        logical.setLeft(logical.left() + given);
    } else {
        logical.setRight(logical.right() + given);
    }
    return visualRect(option->direction, option->rect, logical);
}

} // namespace kt
