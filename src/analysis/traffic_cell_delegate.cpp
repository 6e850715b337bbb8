#include "traffic_cell_delegate.h"

#include <QApplication>
#include <QPainter>

namespace kt {

void TrafficCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    QStyleOptionViewItem cell(option);
    cell.index = index;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        QPalette::ColorGroup group =
            cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !cell.state.testFlag(QStyle::State_Active)) {
            group = QPalette::Inactive;
        }
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        // The text's distance from the cell's sides, as the style keeps it for item views.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
        const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // One line at a point rather than text laid out in a rectangle: the same pixels for
        // a single line, without breaking it into lines first.
        const QFontMetrics& metrics = cell.fontMetrics;
        int width = metrics.horizontalAdvance(text);
        QString shown = text;
        const bool right = alignment.testFlag(Qt::AlignRight);
        if (width > area.width()) {
            shown = metrics.elidedText(text, Qt::ElideRight, area.width());
            width = right ? metrics.horizontalAdvance(shown) : 0;
        }
        const int x = right ? area.right() + 1 - width : area.left();
        const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(
            cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QPoint(x, baseline), shown);
        painter->restore();
    }

    if (cell.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(cell);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group =
            cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = cell.palette.color(
            group,
            cell.state.testFlag(QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace kt
