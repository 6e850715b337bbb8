#include "translation.h"

#include <QLocale>
#include <QTranslator>

namespace kt {

bool loadTranslation(QTranslator& translator, const QLocale& locale) {
    // Where and under which name the build puts each catalogue (src/CMakeLists.txt).
    return translator.load(locale, QStringLiteral("kt4400r-tool"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

} // namespace kt
