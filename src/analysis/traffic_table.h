#pragma once

#include "analysis/traffic_layout.h"

#include <QTableView>

#include <vector>

namespace kt {

// The traffic log's table. Rows added at the end move no row already there, so after a batch
// that only added rows only the new rows are painted (and what scrolling to them uncovers,
// which the view copies on the screen rather than painting again); a batch with any other
// change (the oldest rows dropped from a full ring) repaints the whole view as a table view
// does. Its columns share its width as fitColumns() says, whenever that width changes. Its grid
// lines are filled rather than stroked.
class TrafficTable : public QTableView {
    Q_OBJECT

public:
    explicit TrafficTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void doItemsLayout() override;

    // The columns' widths, fitted to the table's width from now on; `widening` takes the room
    // left over.
    void setColumnSpans(std::vector<traffic::ColumnSpan> spans, int widening);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitColumns();
    void paintGrid(const QRegion& region);

    void noteAppended(int first);
    void noteOtherChange() { pending_ = Pending::OtherChange; }

    // What changed since the rows were last laid out.
    enum class Pending { Nothing, OnlyAppended, OtherChange };
    Pending pending_ = Pending::Nothing;
    int firstAppended_ = -1;
    std::vector<traffic::ColumnSpan> spans_;
    int widening_ = -1;
};

} // namespace kt
