#include "language_choice.h"

namespace kt {

LanguageChoice::LanguageChoice(Language shown, QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("languageChoice"));
    // Each language by its own name, as the operator who reads it looks for it.
    addItem(QStringLiteral("中文"), QVariant::fromValue(Language::Chinese));
    addItem(QStringLiteral("English"), QVariant::fromValue(Language::English));
    setCurrentIndex(findData(QVariant::fromValue(shown)));
    setToolTip(tr("界面语言，下次启动时生效"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this,
            [this](int index) { rememberLanguage(itemData(index).value<Language>()); });
}

} // namespace kt
