#include "traffic_table.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <utility>

namespace kt {

namespace {

// The rows' scroll bar. Each batch of rows changes its range and then its value; of what the
// style paints, the handle moves with them, and the arrows may look otherwise at either end of
// the range. So where the handle was and is now is painted again, and the whole bar only when
// the value has come to an end or left it once the changes are done (not for the moment between
// the range and the value): a repaint of a bar as tall as the table fills all of it anew, on
// several threads.
class RowsScrollBar : public QScrollBar {
public:
    RowsScrollBar() : QScrollBar(Qt::Vertical) {}

protected:
    void sliderChange(SliderChange change) override {
        const Look now = look();
        if (change == SliderOrientationChange) {
            QScrollBar::sliderChange(change);
            shown_ = now;
            return;
        }
        if (now.handle != shown_.handle) {
            // Across the bar, and as far again as it is wide beyond both: a style draws the
            // handle's frame and shadow past the handle's own rectangle.
            const QRect moved = shown_.handle.united(now.handle);
            update(0, moved.top() - width(), width(), moved.height() + 2 * width());
            shown_.handle = now.handle;
        }
        if (now.ends != shown_.ends && !endsChecked_) {
            endsChecked_ = true;
            // Before the window is painted, which it is after the events posted now.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    endsChecked_ = false;
                    const Look changed = look();
                    if (changed.ends != shown_.ends) {
                        update();
                    }
                    shown_ = changed;
                },
                Qt::QueuedConnection);
        }
    }
    // Painted whole after these, as they are now.
    void resizeEvent(QResizeEvent* event) override {
        QScrollBar::resizeEvent(event);
        shown_ = look();
    }
    void changeEvent(QEvent* event) override {
        QScrollBar::changeEvent(event);
        update();
        shown_ = look();
    }

private:
    struct Look {
        QRect handle;
        // At the minimum, at the maximum.
        std::pair<bool, bool> ends;
    };

    Look look() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        this),
                {value() <= minimum(), value() >= maximum()}};
    }

    Look shown_;
    bool endsChecked_ = false;
};

} // namespace

TrafficTable::TrafficTable(QWidget* parent) : QTableView(parent) {
    setVerticalScrollBar(new RowsScrollBar);
    // The view leaves the grid's pixels between the cells and draws its lines with no pen;
    // paintGrid() fills them.
    setGridStyle(Qt::NoPen);
}

void TrafficTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    paintGrid(event->region());
}

// The lines where the view would stroke them with its solid pen one pixel wide: below each row
// and beside each column, across the part of each rectangle that the rows and columns cover. A
// line stroked pixel by pixel costs as much as a row of text; a filled one next to nothing.
void TrafficTable::paintGrid(const QRegion& region) {
    if (model() == nullptr || model()->rowCount() == 0 || model()->columnCount() == 0) {
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    const int lastRow = rows->count() - 1;
    const int lastColumn = columns->count() - 1;
    QPainter painter(viewport());
    for (QRect dirty : region) {
        dirty.setBottom(std::min(dirty.bottom(), rows->length() - rows->offset() - 1));
        if (isRightToLeft()) {
            dirty.setLeft(std::max(dirty.left(),
                                   viewport()->width() - columns->length() + columns->offset()));
        } else {
            dirty.setRight(std::min(dirty.right(), columns->length() - columns->offset() - 1));
        }
        if (dirty.isEmpty()) {
            continue;
        }
        const int top = rows->visualIndexAt(dirty.top());
        const int bottom = rows->visualIndexAt(dirty.bottom());
        for (int visual = top; top >= 0 && visual <= (bottom < 0 ? lastRow : bottom); ++visual) {
            const int row = rows->logicalIndex(visual);
            if (!rows->isSectionHidden(row)) {
                const int y = rowViewportPosition(row) + rowHeight(row) - 1;
                painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), color);
            }
        }
        const int left =
            std::max(0, columns->visualIndexAt(isRightToLeft() ? dirty.right() : dirty.left()));
        const int right = columns->visualIndexAt(isRightToLeft() ? dirty.left() : dirty.right());
        for (int visual = left; visual <= (right < 0 ? lastColumn : right); ++visual) {
            const int column = columns->logicalIndex(visual);
            if (!columns->isSectionHidden(column)) {
                const int x = columnViewportPosition(column) +
                              (isRightToLeft() ? 0 : columnWidth(column) - 1);
                painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), color);
            }
        }
    }
}

void TrafficTable::setColumnSpans(std::vector<traffic::ColumnSpan> spans, int widening) {
    spans_ = std::move(spans);
    widening_ = widening;
    fitColumns();
}

// The viewport's resizes come here too, as its other events do: its width changes when the
// vertical scroll bar comes or goes.
void TrafficTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void TrafficTable::fitColumns() {
    const std::vector<int> widths = traffic::fitColumns(spans_, viewport()->width(), widening_);
    for (std::size_t column = 0; column < widths.size(); ++column) {
        if (columnWidth(static_cast<int>(column)) != widths[column]) {
            setColumnWidth(static_cast<int>(column), widths[column]);
        }
    }
}

void TrafficTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    noteOtherChange();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid() && last + 1 == this->model()->rowCount()) {
                    noteAppended(first);
                } else {
                    noteOtherChange();
                }
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TrafficTable::noteOtherChange);
    connect(model, &QAbstractItemModel::rowsMoved, this, &TrafficTable::noteOtherChange);
    connect(model, &QAbstractItemModel::columnsInserted, this, &TrafficTable::noteOtherChange);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &TrafficTable::noteOtherChange);
    connect(model, &QAbstractItemModel::modelReset, this, &TrafficTable::noteOtherChange);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TrafficTable::noteOtherChange);
}

void TrafficTable::noteAppended(int first) {
    if (pending_ == Pending::Nothing) {
        pending_ = Pending::OnlyAppended;
        firstAppended_ = first;
    }
}

void TrafficTable::doItemsLayout() {
    const bool onlyAppended = pending_ == Pending::OnlyAppended;
    const int first = firstAppended_;
    pending_ = Pending::Nothing;
    firstAppended_ = -1;
    if (!onlyAppended) {
        QTableView::doItemsLayout();
        return;
    }
    updateGeometries();
    const int top = rowViewportPosition(first);
    if (top < viewport()->height()) {
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
    }
}

} // namespace kt
