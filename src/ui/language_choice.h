#pragma once

#include "ui/translation.h"

#include <QComboBox>

namespace kt {

// The second window's choice of the tool's language, beside its tabs: it shows the language
// this start shows and keeps the one chosen for the next start.
class LanguageChoice : public QComboBox {
    Q_OBJECT

public:
    explicit LanguageChoice(Language shown, QWidget* parent = nullptr);
};

} // namespace kt
