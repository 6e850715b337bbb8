#include "traffic_cell_delegate.h"

#include <QPainter>

namespace kt {

namespace {

// The text's distance from the cell's sides, as the style's item views keep it.
constexpr int kTextMargin = 3;

} // namespace

void TrafficCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The model gives each cell its text and alignment only, so the style's full gathering of
    // a cell's roles is not needed.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    // The view's own background is the cell's unless it is selected.
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) {
        return;
    }
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const QColor color =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect area = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    if (!GlyphStamps::canStamp(text)) {
        painter->save();
        painter->setFont(option.font);
        painter->setPen(color);
        painter->drawText(area, static_cast<int>(alignment), text);
        painter->restore();
        return;
    }
    const qreal width = stamps_.width(option.font, text);
    const qreal x = alignment.testFlag(Qt::AlignRight) ? area.right() + 1 - width : area.left();
    const qreal top = area.top() + (area.height() - stamps_.lineHeight(option.font)) / 2;
    // Columns are wide enough for their texts; one that is not is cut at the cell's edge.
    const bool overflows = width > area.width();
    if (overflows) {
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
    }
    stamps_.draw(*painter, option.font, QPointF(x, top), text, color);
    if (overflows) {
        painter->restore();
    }
}

} // namespace kt
