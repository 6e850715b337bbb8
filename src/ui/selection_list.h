#pragma once

#include <QComboBox>
#include <QStringList>

namespace kt {

// An editable drop-down list that reports only a real choice of an entry (from the popup, the
// arrow keys or the wheel). Typing in its field, pressing Enter there or leaving it selects
// nothing, unlike a plain editable QComboBox, which picks a matching entry on Enter and on
// focus-out.
class SelectionList : public QComboBox {
    Q_OBJECT

public:
    explicit SelectionList(QWidget* parent = nullptr);

    // Each entry's tooltip, refreshed whenever the popup opens.
    void setTooltipSource(std::function<QStringList(int count)> source);

    void showPopup() override;

    // The texts of every entry, in list order.
    QStringList entries() const;

signals:
    void entrySelected(int position);

private:
    void refreshTooltips();

    std::function<QStringList(int)> tooltipSource_;
};

} // namespace kt
