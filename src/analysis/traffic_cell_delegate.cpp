#include "traffic_cell_delegate.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace kt {

// Cutting lays the whole text out; a cut text keeps no more characters than the width holds
// spaces, the narrowest character of hex bytes, so only those are looked at (all of the text if
// they fit after all, in a text of narrower characters).
QString TrafficCellDelegate::elided(const QFontMetrics& metrics, const QString& text, int width) {
    const QString start = text.left(width / std::max(1, metrics.horizontalAdvance(u' ')) + 2);
    if (start.size() < text.size()) {
        const QString cut = metrics.elidedText(start, Qt::ElideRight, width);
        if (cut != start) {
            return cut;
        }
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

const TrafficCellDelegate::Cut& TrafficCellDelegate::cut(const QFontMetrics& metrics,
                                                         const QString& text, int width,
                                                         bool right) const {
    // Kept for the texts of a few thousand cells: the times and replies seldom come again.
    constexpr qsizetype kKept = 4096;
    if (!cutMetrics_ || *cutMetrics_ != metrics || cuts_.size() >= kKept) {
        cutMetrics_ = metrics;
        cuts_.clear();
    }
    const CutKey key{text, width, right};
    if (const auto known = cuts_.constFind(key); known != cuts_.cend()) {
        return *known;
    }
    // A text aligned left is measured only by cutting it (whole where it fits); one aligned
    // right is measured once more where it was cut.
    Cut made{text, 0};
    if (right) {
        made.width = metrics.horizontalAdvance(text);
        if (made.width > width) {
            made.shown = elided(metrics, text, width);
            made.width = metrics.horizontalAdvance(made.shown);
        }
    } else {
        made.shown = elided(metrics, text, width);
    }
    return *cuts_.insert(key, made);
}

void TrafficCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

    const QPalette::ColorGroup enabled =
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QPalette::ColorGroup group =
            enabled == QPalette::Normal && !option.state.testFlag(QStyle::State_Active)
                ? QPalette::Inactive
                : enabled;
        // The text's distance from the cell's sides, as the style keeps it for item views.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
        const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // One line at a point rather than text laid out in a rectangle: the same pixels for a
        // single line, without breaking it into lines first.
        const QFontMetrics& metrics = option.fontMetrics;
        const bool right = alignment.testFlag(Qt::AlignRight);
        const Cut& shown = cut(metrics, text, area.width(), right);
        const int x = right ? area.right() + 1 - shown.width : area.left();
        const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        // The view paints every cell with one painter in its own font: only the pen changes,
        // and is given back as it was.
        const QPen pen = painter->pen();
        if (painter->font() != option.font) {
            painter->setFont(option.font);
        }
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QPoint(x, baseline), shown.shown);
        painter->setPen(pen);
    }

    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            option.palette.color(enabled, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace kt
