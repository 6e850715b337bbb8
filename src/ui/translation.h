#pragma once

#include <QString>
#include <QTranslator>

#include <optional>

class QLocale;

namespace kt {

// The operator's two languages: Simplified Chinese, the source texts, and English.
enum class Language { Chinese, English };

// The language named `name` on the command line or in the settings ("zh_CN", "en"); none for
// any other name.
std::optional<Language> languageNamed(const QString& name);
QString nameOf(Language language);

// The language the tool shows: the one named on the command line, else the one the operator
// chose in the second window, else the system's (English for any English locale, the source
// texts for every other).
Language chosenLanguage(std::optional<Language> commandLine, const QLocale& system);

// The choice in the second window, kept in the settings; shown from the next start.
std::optional<Language> rememberedLanguage();
void rememberLanguage(Language language);

// Loads the tool's catalogue of `locale`'s language from the program's resources into
// `translator`; false when there is none, and the texts stay the source texts.
bool loadTranslation(QTranslator& translator, const QLocale& locale);

// Whether Qt's own texts follow the language: in the windows (the buttons, dialogs and context
// menus Qt draws), not on the command line, whose help and messages are English as Qt's are.
enum class QtTexts { Translated, AsTheyAre };

// The catalogues of one language, installed into the application while this lives: the tool's
// own and, with QtTexts::Translated, Qt's. A catalogue that is missing leaves its texts as they
// are, without a word.
class Translations {
public:
    explicit Translations(Language language, QtTexts qtTexts = QtTexts::Translated);
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    QTranslator tool_;
    QTranslator qt_;
};

} // namespace kt
