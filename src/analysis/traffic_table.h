#pragma once

#include <QTableView>

namespace kt {

// The traffic log's table. Rows added at the end move no row already there, so after such a
// batch only the new rows are painted (and what scrolling to them uncovers, which the view
// copies on the screen rather than painting again); any other change repaints the whole view
// as a table view does.
class TrafficTable : public QTableView {
    Q_OBJECT

public:
    explicit TrafficTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void doItemsLayout() override;

private:
    void noteAppended(int first);
    void noteOtherChange() { onlyAppended_ = false; }

    bool onlyAppended_ = false;
    int firstAppended_ = -1;
};

} // namespace kt
