/*
 * Settles which of the two languages the tool shows and installs the catalogues for it. A language
 * is stored and read as the short code that nameOf gives, so languageNamed can read back whatever
 * rememberLanguage wrote. The remembered choice lives in a default QSettings, so the organisation
 * and application names must be set before chosenLanguage is called.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

namespace kt {

namespace {

const QString kLanguageKey = QStringLiteral("window/language");

QLocale localeOf(Language language) {
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Chinese, QLocale::China);
}

} // namespace

std::optional<Language> languageNamed(const QString& name) {
    if (name == nameOf(Language::English)) {
        return Language::English;
    }
    if (name == nameOf(Language::Chinese)) {
        return Language::Chinese;
    }
    return std::nullopt;
}

QString nameOf(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh_CN");
}

// With nothing named or remembered, a system list that starts with en-GB gives English, and one
// that starts with de-DE gives Chinese.
Language chosenLanguage(std::optional<Language> commandLine, const QLocale& system) {
    if (commandLine) {
        return *commandLine;
    }
    if (const std::optional<Language> remembered = rememberedLanguage()) {
        return *remembered;
    }
    // The language of messages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), not of numbers.
    const QStringList preferred = system.uiLanguages();
    // Only the first preference counts, so de-DE ahead of en-US still gives Chinese.
    const QLocale shown = preferred.isEmpty() ? system : QLocale(preferred.first());
    return shown.language() == QLocale::English ? Language::English : Language::Chinese;
}

std::optional<Language> rememberedLanguage() {
    // A missing or unknown value matches neither code and so counts as no choice.
    return languageNamed(QSettings().value(kLanguageKey).toString());
}

void rememberLanguage(Language language) {
    QSettings().setValue(kLanguageKey, nameOf(language));
}

bool loadTranslation(QTranslator& translator, const QLocale& locale) {
    // Where and under which name the build puts each catalogue (src/CMakeLists.txt).
    return translator.load(locale, QStringLiteral("kt4400r-tool"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

Translations::Translations(Language language, QtTexts qtTexts) {
    const QLocale locale = localeOf(language);
    if (loadTranslation(tool_, locale)) {
        // The application keeps only a pointer, so the translator has to be a member and not a
        // local.
        QCoreApplication::installTranslator(&tool_);
    }
    // Qt's own texts are English; only Chinese has a catalogue to load (qt6-translations-l10n).
    if (qtTexts == QtTexts::Translated && language == Language::Chinese &&
        qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_);
    }
}

} // namespace kt
