#pragma once

#include <QStyledItemDelegate>

namespace kt {

// Paints the traffic log's cells as an item view's own delegate does, with less gathering: the
// model gives each cell a text and its alignment only. The item's panel (selection, hover) and
// focus rectangle come from the style; the text is one run in the view's font, cut with an
// ellipsis where the column is narrower (the whole text is in the tooltip and in the copies).
class TrafficCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // `text` cut to `width` with an ellipsis, as QFontMetrics::elidedText() cuts it.
    static QString elided(const QFontMetrics& metrics, const QString& text, int width);
};

} // namespace kt
