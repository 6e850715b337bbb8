#pragma once

#include <QTableView>

namespace kt {

// The traffic log's table. Rows added at the end move no row already there, so after a batch
// that only added rows only the new rows are painted (and what scrolling to them uncovers,
// which the view copies on the screen rather than painting again); a batch with any other
// change (the oldest rows dropped from a full ring) repaints the whole view as a table view
// does.
class TrafficTable : public QTableView {
    Q_OBJECT

public:
    explicit TrafficTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void doItemsLayout() override;

private:
    void noteAppended(int first);
    void noteOtherChange() { pending_ = Pending::OtherChange; }

    // What changed since the rows were last laid out.
    enum class Pending { Nothing, OnlyAppended, OtherChange };
    Pending pending_ = Pending::Nothing;
    int firstAppended_ = -1;
};

} // namespace kt
