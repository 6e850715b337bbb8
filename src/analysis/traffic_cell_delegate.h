#pragma once

#include "analysis/glyph_stamps.h"

#include <QStyledItemDelegate>

namespace kt {

// Paints the traffic log's cells: the selection's colour when selected, and the text laid as
// kept pictures of its characters. Following the newest rows, each new row is painted once;
// laying out and blending its text anew was most of what showing the log cost.
class TrafficCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable GlyphStamps stamps_;
};

} // namespace kt
