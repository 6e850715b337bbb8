#include "selection_list.h"

#include <QLineEdit>

namespace kt {

SelectionList::SelectionList(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The list would otherwise match the typed text against its entries when editing ends.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, &SelectionList::entrySelected);
    // A narrow field shows the start of the chosen entry, not its end.
    connect(this, &QComboBox::currentIndexChanged, lineEdit(), [this] { lineEdit()->home(false); });
}

void SelectionList::setTooltipSource(std::function<QStringList(int)> source) {
    tooltipSource_ = std::move(source);
}

void SelectionList::showPopup() {
    refreshTooltips();
    QComboBox::showPopup();
}

void SelectionList::refreshTooltips() {
    if (!tooltipSource_) {
        return;
    }
    const QStringList tips = tooltipSource_(count());
    for (int i = 0; i < count() && i < tips.size(); ++i) {
        setItemData(i, tips[i], Qt::ToolTipRole);
    }
}

QStringList SelectionList::entries() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        texts << itemText(i);
    }
    return texts;
}

} // namespace kt
