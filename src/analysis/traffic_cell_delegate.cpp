#include "traffic_cell_delegate.h"

#include <QPainter>

namespace kt {

namespace {

constexpr qsizetype kMostTextsKept = 4000;
// The text's distance from the cell's sides, as the style's item views keep it.
constexpr int kTextMargin = 3;

} // namespace

const QStaticText& TrafficCellDelegate::laidOut(const QString& text) const {
    auto found = texts_.constFind(text);
    if (found != texts_.cend()) {
        return *found;
    }
    if (texts_.size() >= kMostTextsKept) {
        texts_.clear();
    }
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);
    staticText.setPerformanceHint(QStaticText::AggressiveCaching);
    return *texts_.insert(text, staticText);
}

void TrafficCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        cell.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    // The view's own background is the cell's unless it is selected.
    if (selected) {
        painter->fillRect(cell.rect, cell.palette.brush(group, QPalette::Highlight));
    }
    if (text.isEmpty()) {
        return;
    }
    const QStaticText& laid = laidOut(text);
    const QRect area = cell.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    const QSizeF size = laid.size();
    const qreal x = cell.displayAlignment.testFlag(Qt::AlignRight) ? area.right() + 1 - size.width()
                                                                   : area.left();
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setFont(cell.font);
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(QPointF(x, y), laid);
    painter->restore();
}

} // namespace kt
