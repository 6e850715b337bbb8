// What the operator reads comes from the translation catalogue: a catalogue of another language
// changes the window's texts and its messages; the program's own catalogue, of the source
// language, leaves them as they are. Which language is chosen, what each brings, and the English
// catalogue whole.
#include "serial/port_assignment.h"
#include "tool_on_pty.h"
#include "ui/language_choice.h"
#include "ui/main_window.h"
#include "ui/translation.h"

#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// A made-up language in which every text reads as its source text in brackets.
class BracketingTranslator : public QTranslator {
public:
    // A translator with no file loaded counts as empty, and Qt does not announce an empty one to
    // the application as a change of language.
    bool isEmpty() const override { return false; }
    // Context, disambiguation and number are ignored, so whatever passes through translation comes
    // back marked: 单次 becomes [单次]. A text that bypasses translation stays bare and fails the
    // comparison.
    QString translate(const char* /*context*/, const char* sourceText,
                      const char* /*disambiguation*/, int /*n*/) const override {
        return u'[' + QString::fromUtf8(sourceText) + u']';
    }
};

const QString kWindowTitle = QStringLiteral("KT4400R温湿度光照度水分一体式显示仪工具软件");

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void anotherLanguageReachesCaptionsTooltipsAndMessages() {
        BracketingTranslator translator; // removes itself from the application when destroyed
        // Installed before the tool is built, so that the captions set while the window is made
        // already pass through it.
        QCoreApplication::installTranslator(&translator);
        ToolOnPty tool(false); // COM1 names no device: a read is refused with a message
        tool.click("comDoOnce");

        QCOMPARE(tool.window().windowTitle(), u'[' + kWindowTitle + u']');
        QCOMPARE(tool.control<QPushButton>("comDoOnce")->text(), QStringLiteral("[单次]"));
        // This text is made without a window, by the assignment itself, so it shows that
        // translation reaches code outside the widgets too.
        QCOMPARE(kt::ComAssignment{}.tooltip(), QStringLiteral("[no device]"));
        QVERIFY(!tool.messages.shown.isEmpty());
        QCOMPARE(tool.messages.shown.constLast().text,
                 QStringLiteral("[打开串口出错，请确定串口是否已被占用]"));
        QCOMPARE(tool.messages.shown.constLast().title, QStringLiteral("[KT4600R工具软件]"));
    }

    void ownCatalogueIsTheSourceLanguage() {
        QTranslator catalogue;
        // The check on loading carries weight here: the source texts read the same with no
        // catalogue at all, so the comparisons below would also hold if nothing had been loaded.
        QVERIFY(kt::loadTranslation(catalogue, QLocale(QLocale::Chinese, QLocale::China)));
        QCoreApplication::installTranslator(&catalogue);
        const kt::MainWindow window;
        QCOMPARE(window.windowTitle(), kWindowTitle);
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("comDoOnce"))->text(),
                 QStringLiteral("单次"));
    }

    // Chinese brings Qt's own catalogue, so that the buttons Qt names itself read Chinese;
    // English brings the tool's English catalogue, and Qt's texts stay its own English.
    void eachLanguageInstallsItsCatalogues_data() {
        QTest::addColumn<kt::Language>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("zh_CN") << kt::Language::Chinese << kWindowTitle << QStringLiteral("确定")
                               << QStringLiteral("取消");
        QTest::newRow("en") << kt::Language::English
                            << QStringLiteral("KT4400R Temperature, Humidity, Light and Moisture "
                                              "Display Tool")
                            << QStringLiteral("OK") << QStringLiteral("Cancel");
    }

    void eachLanguageInstallsItsCatalogues() {
        QFETCH(kt::Language, language);
        QFETCH(QString, title);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        // A named object, so that the catalogues stay installed while the window and the box below
        // are built and read.
        const kt::Translations translations(language);
        QCOMPARE(kt::MainWindow().windowTitle(), title);
        QMessageBox box;
        // The box is never shown. Both buttons have to be asked for first, because button()
        // returns null for one the box does not have.
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), ok);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
    }

    // The command line goes before the remembered language, and that before the locale. Where a
    // row tests precedence, the sources that must lose name or lead to the other language, so the
    // result shows which one decided.
    void languageIsChosenInOrder_data() {
        QTest::addColumn<QString>("commandLine"); // "" for none
        QTest::addColumn<QString>("remembered");  // "" for none
        QTest::addColumn<QString>("locale");
        QTest::addColumn<kt::Language>("chosen");
        QTest::newRow("English locale") << ""
                                        << ""
                                        << "en_US" << kt::Language::English;
        QTest::newRow("British locale") << ""
                                        << ""
                                        << "en_GB" << kt::Language::English;
        QTest::newRow("Chinese locale") << ""
                                        << ""
                                        << "zh_CN" << kt::Language::Chinese;
        // A locale that is neither English nor Chinese falls back to Chinese, the source language,
        // and so does the C locale below.
        QTest::newRow("another locale") << ""
                                        << ""
                                        << "de_DE" << kt::Language::Chinese;
        QTest::newRow("C locale") << ""
                                  << ""
                                  << "C" << kt::Language::Chinese;
        QTest::newRow("remembered over locale") << ""
                                                << "zh_CN"
                                                << "en_US" << kt::Language::Chinese;
        // The locale de_DE alone would give Chinese, so English can come only from what was
        // remembered.
        QTest::newRow("remembered English") << ""
                                            << "en"
                                            << "de_DE" << kt::Language::English;
        QTest::newRow("command line over all") << "en"
                                               << "zh_CN"
                                               << "zh_CN" << kt::Language::English;
        QTest::newRow("command line Chinese") << "zh_CN"
                                              << "en"
                                              << "en_US" << kt::Language::Chinese;
    }

    void languageIsChosenInOrder() {
        QFETCH(QString, commandLine);
        QFETCH(QString, remembered);
        QFETCH(QString, locale);
        QFETCH(kt::Language, chosen);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Affects the QSettings objects made after it, so it has to come before anything is
        // remembered or read. The new folder keeps one row's choice from reaching the next.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        if (!remembered.isEmpty()) {
            // Dereferenced without a check: the remembered names in the table have to be ones that
            // languageNamed knows.
            kt::rememberLanguage(*kt::languageNamed(remembered));
        }
        // An empty command line names no language, so languageNamed gives no value and the choice
        // passes to the next source.
        QCOMPARE(kt::chosenLanguage(kt::languageNamed(commandLine), QLocale(locale)), chosen);
    }

    // The second window's choice shows this start's language and keeps the one chosen, which
    // the next start then shows.
    void theChoiceIsRemembered_data() {
        QTest::addColumn<kt::Language>("shown");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<kt::Language>("chosen");
        // The keys depend on the order of the entries: Chinese stands above English, so Down leads
        // to English and Up to Chinese.
        QTest::newRow("to English")
            << kt::Language::Chinese << Qt::Key_Down << kt::Language::English;
        QTest::newRow("to Chinese") << kt::Language::English << Qt::Key_Up << kt::Language::Chinese;
    }

    void theChoiceIsRemembered() {
        QFETCH(kt::Language, shown);
        QFETCH(Qt::Key, key);
        QFETCH(kt::Language, chosen);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        kt::LanguageChoice choice(shown);
        QCOMPARE(choice.currentData().value<kt::Language>(), shown);
        // Building the choice with the language shown stores nothing; a language is remembered
        // once the operator changes the entry.
        QCOMPARE(kt::rememberedLanguage(), std::nullopt);
        QTest::keyClick(&choice, key);
        QCOMPARE(kt::rememberedLanguage(), chosen);
        // Stands for the next start with no language on the command line. In the row to English
        // the locale alone would give Chinese, so the memory decides.
        QCOMPARE(kt::chosenLanguage(std::nullopt, QLocale(QStringLiteral("de_DE"))), chosen);
    }

    void languageNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("zh_CN") << "zh_CN" << true;
        QTest::newRow("de") << "de" << false;
        // Names are matched exactly, including their case.
        QTest::newRow("EN") << "EN" << false;
        QTest::newRow("empty") << "" << false;
    }

    void languageNames() {
        QFETCH(QString, name);
        QFETCH(bool, known);
        const std::optional<kt::Language> language = kt::languageNamed(name);
        QCOMPARE(language.has_value(), known);
        if (known) {
            // The name has to survive the way there and back, since a remembered language is read
            // again at a later start.
            QCOMPARE(kt::nameOf(*language), name);
        }
    }

    // Every text of the English catalogue translated, with the same format arguments (each
    // %1..%9 and Qt's %v/%m) as its source: lupdate's count of unfinished texts is 0.
    void englishCatalogueIsComplete() {
        QFile file(QStringLiteral(KT_ENGLISH_CATALOGUE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QXmlStreamReader xml(&file);
        // Kept from one element to the next: in a catalogue the source stands before its
        // translation, so this holds the text that the translation belongs to.
        QString source;
        int messages = 0;
        const QRegularExpression argument(QStringLiteral("%(\\d|v|m)"));
        const auto arguments = [&argument](const QString& text) {
            QStringList found;
            for (const QRegularExpressionMatch& match : argument.globalMatch(text)) {
                found << match.captured();
            }
            // Sorted because a translation may put its arguments in another order: "%2 of %1" and
            // "%1: %2" both give %1, %2. Repeats are kept, so an argument used twice in the source
            // must be used twice in the translation.
            found.sort();
            return found;
        };
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const QString type = xml.attributes().value(QStringLiteral("type")).toString();
                // Reads plain text alone: a child element inside the translation, as plural forms
                // have, is an error to the reader and fails the test.
                const QString translation = xml.readElementText();
                // Entries whose source text has left the program may stay in the catalogue; they
                // are neither checked nor counted.
                if (type == u"vanished" || type == u"obsolete") {
                    continue;
                }
                ++messages;
                // Any type still left here, such as unfinished, fails even when a text is present.
                QVERIFY2(type.isEmpty() && !translation.isEmpty(),
                         qPrintable(QStringLiteral("\"%1\" is not translated").arg(source)));
                QVERIFY2(arguments(translation) == arguments(source),
                         qPrintable(QStringLiteral("\"%1\" has other arguments than \"%2\"")
                                        .arg(translation, source)));
            }
        }
        // The loop also ends on a parse error, since atEnd() is then true, so a broken file would
        // otherwise pass after the part that was read.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A catalogue without a single current message would have failed none of the checks in the
        // loop.
        QVERIFY(messages > 0);
    }
};

// A full application is needed, because the tests build windows and widgets.
QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"
