// What the operator reads comes from the translation catalogue: a catalogue of another language
// changes the window's texts and its messages; the program's own catalogue, of the source
// language, leaves them as they are.
#include "serial/port_assignment.h"
#include "tool_on_pty.h"
#include "ui/main_window.h"
#include "ui/translation.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

namespace {

// A made-up language in which every text reads as its source text in brackets.
class BracketingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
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
        QCoreApplication::installTranslator(&translator);
        ToolOnPty tool(false); // COM1 names no device: a read is refused with a message
        tool.click("comDoOnce");

        QCOMPARE(tool.window().windowTitle(), u'[' + kWindowTitle + u']');
        QCOMPARE(tool.control<QPushButton>("comDoOnce")->text(), QStringLiteral("[单次]"));
        QCOMPARE(kt::ComAssignment{}.tooltip(), QStringLiteral("[no device]"));
        QVERIFY(!tool.messages.shown.isEmpty());
        QCOMPARE(tool.messages.shown.constLast().text,
                 QStringLiteral("[打开串口出错，请确定串口是否已被占用]"));
        QCOMPARE(tool.messages.shown.constLast().title, QStringLiteral("[KT4600R工具软件]"));
    }

    void ownCatalogueIsTheSourceLanguage() {
        QTranslator catalogue;
        QVERIFY(kt::loadTranslation(catalogue, QLocale(QLocale::Chinese, QLocale::China)));
        QCoreApplication::installTranslator(&catalogue);
        const kt::MainWindow window;
        QCOMPARE(window.windowTitle(), kWindowTitle);
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("comDoOnce"))->text(),
                 QStringLiteral("单次"));

        QTranslator none;
        QVERIFY(!kt::loadTranslation(none, QLocale(QLocale::English, QLocale::UnitedStates)));
    }
};

QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"
