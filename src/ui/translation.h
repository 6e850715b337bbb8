#pragma once

class QLocale;
class QTranslator;

namespace kt {

// Loads the catalogue of `locale`'s language from the program's resources into `translator`;
// false when there is none, and the texts stay the source texts, in Simplified Chinese.
bool loadTranslation(QTranslator& translator, const QLocale& locale);

} // namespace kt
