#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>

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

private:
    struct CutKey {
        QString text;
        int width = 0;
        bool right = false;
        friend bool operator==(const CutKey&, const CutKey&) = default;
        friend size_t qHash(const CutKey& key, size_t seed) {
            return qHashMulti(seed, key.text, key.width, key.right);
        }
    };
    // What a text shows in a cell's width, and how wide that is where it is aligned right.
    struct Cut {
        QString shown;
        int width = 0;
    };
    const Cut& cut(const QFontMetrics& metrics, const QString& text, int width, bool right) const;

    // Most cells repeat a text (a purpose, a station, an outcome, a poll's request), and
    // measuring it is most of a cell's work beside drawing it: each is measured once per font
    // and width.
    mutable std::optional<QFontMetrics> cutMetrics_;
    mutable QHash<CutKey, Cut> cuts_;
};

} // namespace kt
