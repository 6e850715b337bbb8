#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace kt {

// Paints the traffic log's cells with their text laid out once and kept: a row stays on the
// screen for many repaints while the view follows the newest, and laying out each cell's text
// anew is most of what a repaint costs.
class TrafficCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const QStaticText& laidOut(const QString& text) const;

    // Texts of the rows recently shown; emptied when it holds more than a few screens' worth.
    mutable QHash<QString, QStaticText> texts_;
};

} // namespace kt
