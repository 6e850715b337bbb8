#include "traffic_table.h"

#include <QHeaderView>

#include <utility>

namespace kt {

TrafficTable::TrafficTable(QWidget* parent) : QTableView(parent) {}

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
