#include "traffic_table.h"

#include <QHeaderView>

namespace kt {

TrafficTable::TrafficTable(QWidget* parent) : QTableView(parent) {}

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
