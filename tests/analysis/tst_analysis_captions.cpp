// The second window at its least width, 480 px, in the language KT_TEST_LANGUAGE names (ctest
// runs it once in each, as the views make some texts as they are shown): every tab's title whole
// in the tab bar beside the language choice, every caption in the room its control has (the size
// Qt's layout asks for it), every table's header whole in its column (the traffic log's columns
// in its width); and in English no Chinese text left.
#include "tool_on_pty.h"

#include "analysis/traffic_table.h"
#include "ui/language_choice.h"
#include "ui/translation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(QWidget*)

class TestAnalysisCaptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tabsFitBesideTheLanguageChoice_data();
    void tabsFitBesideTheLanguageChoice();
    void captionFitsItsControl_data();
    void captionFitsItsControl();
    void formFitsItsWidth_data();
    void formFitsItsWidth();
    void tableFitsItsWidth_data();
    void tableFitsItsWidth();
    void everyEnglishTextTranslated_data();
    void everyEnglishTextTranslated();

private:
    // Rows for the second window, in the language under test.
    template <typename AddRows> void withWindow(AddRows addRows);
    // Makes the tab of `widget` the current one and lays it out.
    static void layOut(QWidget* widget);

    QTemporaryDir settings_;
    std::unique_ptr<kt::Translations> translations_;
    std::unique_ptr<ToolOnPty> tool_;
    QString language_;
};

namespace {

constexpr int kLeastWidth = 480;

kt::AnalysisWindow& analysisOf(ToolOnPty& tool) {
    return tool.program->analysis();
}

// What a widget shows as its own text, for the rows' tags and the check for Chinese.
QStringList textsOf(const QWidget* widget) {
    QStringList texts{widget->toolTip(), widget->windowTitle()};
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        texts << label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        texts << button->text();
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        texts << frame->title();
    } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
        for (int i = 0; i < list->count(); ++i) {
            texts << list->itemText(i);
        }
    } else if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
        texts << box->placeholderText();
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        texts << spin->specialValueText();
        if (const auto* number = qobject_cast<const QSpinBox*>(widget)) {
            texts << number->prefix() << number->suffix();
        } else if (const auto* real = qobject_cast<const QDoubleSpinBox*>(widget)) {
            texts << real->prefix() << real->suffix();
        }
    } else if (const auto* bar = qobject_cast<const QProgressBar*>(widget)) {
        texts << bar->format();
    } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
        for (int i = 0; i < header->count(); ++i) {
            texts << header->model()->headerData(i, header->orientation()).toString();
        }
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            texts << tabs->tabText(i);
        }
    }
    texts.removeAll(QString());
    return texts;
}

QString captionOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        return frame->title();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
        return list->currentText();
    }
    return {};
}

// Not hidden where it stands in its tab (a button shown only while a calibration waits is not):
// the tab's own page is hidden while another tab is shown.
bool shownInItsTab(const QWidget* widget) {
    for (const QWidget* step = widget;
         step != nullptr && step->parentWidget() != nullptr &&
         qobject_cast<const QStackedWidget*>(step->parentWidget()) == nullptr;
         step = step->parentWidget()) {
        if (step->isHidden()) {
            return false;
        }
    }
    return true;
}

QString tagOf(const QString& language, const QWidget* widget, const QString& text) {
    return QStringLiteral("%1/%2 \"%3\"")
        .arg(language, QString::fromLatin1(widget->metaObject()->className()), text.left(40));
}

} // namespace

template <typename AddRows> void TestAnalysisCaptions::withWindow(AddRows addRows) {
    if (tool_) {
        addRows(analysisOf(*tool_), language_);
    }
}

void TestAnalysisCaptions::layOut(QWidget* widget) {
    QTabWidget* tabs = widget->window()->findChild<QTabWidget*>();
    for (int index = 0; index < tabs->count(); ++index) {
        if (tabs->widget(index)->isAncestorOf(widget)) {
            tabs->setCurrentIndex(index);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The tool with its second window shown at 480 px and every view built.
void TestAnalysisCaptions::initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    language_ = qEnvironmentVariable("KT_TEST_LANGUAGE");
    const std::optional<kt::Language> language = kt::languageNamed(language_);
    QVERIFY2(language, "KT_TEST_LANGUAGE names no language (en or zh_CN)");
    translations_ = std::make_unique<kt::Translations>(*language);
    tool_ = std::make_unique<ToolOnPty>();
    tool_->program->offerLanguageChoice(*language);
    kt::AnalysisWindow& analysis = analysisOf(*tool_);
    analysis.bringUp();
    analysis.resize(kLeastWidth, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&analysis));
    QTRY_COMPARE(analysis.width(), kLeastWidth);
}

void TestAnalysisCaptions::tabsFitBesideTheLanguageChoice_data() {
    QTest::addColumn<QWidget*>("window");
    withWindow([](kt::AnalysisWindow& window, const QString& language) {
        QTest::newRow(qPrintable(language)) << static_cast<QWidget*>(&window);
    });
}

void TestAnalysisCaptions::tabsFitBesideTheLanguageChoice() {
    QFETCH(QWidget*, window);
    const QTabWidget* tabs = window->findChild<QTabWidget*>();
    const QTabBar* bar = tabs->tabBar();
    const QWidget* choice = tabs->cornerWidget();
    QVERIFY(qobject_cast<const kt::LanguageChoice*>(choice) != nullptr);
    QVERIFY(choice->isVisible());
    // The tabs side by side at the size each asks for, its title whole.
    const int needed = bar->sizeHint().width();
    QVERIFY2(
        bar->width() >= needed,
        qPrintable(QStringLiteral("the tab bar has %1 px of %2 px").arg(bar->width()).arg(needed)));
    const int room = choice->mapTo(window, QPoint(0, 0)).x() - bar->mapTo(window, QPoint(0, 0)).x();
    QVERIFY2(needed <= room, qPrintable(QStringLiteral("the tabs need %1 px, have %2 px beside "
                                                       "the language choice")
                                            .arg(needed)
                                            .arg(room)));
    QVERIFY2(choice->width() >= choice->sizeHint().width(),
             qPrintable(QStringLiteral("the language choice has %1 px of %2 px")
                            .arg(choice->width())
                            .arg(choice->sizeHint().width())));
}

// One row per caption: labels, buttons, check boxes, frames and lists, in every tab.
void TestAnalysisCaptions::captionFitsItsControl_data() {
    QTest::addColumn<QWidget*>("control");
    withWindow([](kt::AnalysisWindow& window, const QString& language) {
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            const bool captioned = qobject_cast<QLabel*>(widget) != nullptr ||
                                   qobject_cast<QAbstractButton*>(widget) != nullptr ||
                                   qobject_cast<QGroupBox*>(widget) != nullptr ||
                                   qobject_cast<QComboBox*>(widget) != nullptr;
            // The tab bar's scroll buttons and the like have no caption of their own.
            if (captioned && !captionOf(widget).isEmpty() && shownInItsTab(widget)) {
                QTest::newRow(qPrintable(tagOf(language, widget, captionOf(widget)))) << widget;
            }
        }
    });
}

void TestAnalysisCaptions::captionFitsItsControl() {
    QFETCH(QWidget*, control);
    layOut(control);
    QVERIFY(control->isVisibleTo(control->window()));
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label != nullptr && label->wordWrap()) {
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QStringLiteral("needs %1 px of height at %2 px, has %3 px")
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->width())
                                .arg(label->height())));
        return;
    }
    const int needed = qobject_cast<const QGroupBox*>(control) != nullptr
                           ? control->minimumSizeHint().width()
                           : control->sizeHint().width();
    QVERIFY2(
        needed <= control->width(),
        qPrintable(QStringLiteral("needs %1 px, has %2 px").arg(needed).arg(control->width())));
}

// A tab's form in a scrolling area scrolls down, never sideways: its fields in its width.
void TestAnalysisCaptions::formFitsItsWidth_data() {
    QTest::addColumn<QWidget*>("area");
    withWindow([](kt::AnalysisWindow& window, const QString& language) {
        int number = 0;
        for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
            if (shownInItsTab(area) && area->widget() != nullptr) {
                QTest::newRow(qPrintable(tagOf(language, area, QString::number(++number))))
                    << static_cast<QWidget*>(area);
            }
        }
    });
}

void TestAnalysisCaptions::formFitsItsWidth() {
    QFETCH(QWidget*, area);
    layOut(area);
    const auto* scrolling = static_cast<const QScrollArea*>(area);
    QVERIFY(scrolling->isVisibleTo(scrolling->window()));
    const int needed = scrolling->widget()->minimumSizeHint().width();
    QVERIFY2(needed <= scrolling->viewport()->width(),
             qPrintable(QStringLiteral("the form needs %1 px, has %2 px")
                            .arg(needed)
                            .arg(scrolling->viewport()->width())));
}

// Each header's text whole in its column; the traffic log's columns within its width.
void TestAnalysisCaptions::tableFitsItsWidth_data() {
    QTest::addColumn<QWidget*>("header");
    withWindow([](kt::AnalysisWindow& window, const QString& language) {
        for (QHeaderView* header : window.findChildren<QHeaderView*>()) {
            if (header->orientation() == Qt::Horizontal && shownInItsTab(header)) {
                QTest::newRow(qPrintable(tagOf(language, header, textsOf(header).join(u','))))
                    << static_cast<QWidget*>(header);
            }
        }
    });
}

void TestAnalysisCaptions::tableFitsItsWidth() {
    QFETCH(QWidget*, header);
    layOut(header);
    const auto* columns = static_cast<const QHeaderView*>(header);
    QVERIFY(columns->isVisibleTo(columns->window()));
    const auto* table = qobject_cast<const QAbstractItemView*>(columns->parentWidget());
    QVERIFY(table != nullptr);
    // The traffic log's columns are fitted to its width; another table scrolls sideways.
    if (qobject_cast<const kt::TrafficTable*>(table) != nullptr) {
        QVERIFY2(columns->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("the columns take %1 px of %2 px")
                                .arg(columns->length())
                                .arg(table->viewport()->width())));
    }
    for (int section = 0; section < columns->count(); ++section) {
        if (columns->isSectionHidden(section)) {
            continue;
        }
        const QString text = columns->model()->headerData(section, Qt::Horizontal).toString();
        QStyleOptionHeader option;
        option.initFrom(columns);
        option.text = text;
        option.section = section;
        const int needed =
            columns->style()
                ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), columns)
                .width();
        QVERIFY2(needed <= columns->sectionSize(section),
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3 px")
                                .arg(text)
                                .arg(needed)
                                .arg(columns->sectionSize(section))));
    }
}

void TestAnalysisCaptions::everyEnglishTextTranslated_data() {
    QTest::addColumn<QString>("text");
    if (language_ != kt::nameOf(kt::Language::English)) {
        QTest::newRow("Chinese: none") << QString();
        return;
    }
    kt::AnalysisWindow& window = analysisOf(*tool_);
    QTest::newRow("title") << window.windowTitle();
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Its entries name each language in that language.
        if (qobject_cast<const kt::LanguageChoice*>(widget) != nullptr) {
            continue;
        }
        for (const QString& text : textsOf(widget)) {
            QTest::newRow(qPrintable(tagOf(QStringLiteral("en"), widget, text))) << text;
        }
    }
}

void TestAnalysisCaptions::everyEnglishTextTranslated() {
    QFETCH(QString, text);
    for (const QChar character : text) {
        QVERIFY2(character.script() != QChar::Script_Han,
                 qPrintable(QStringLiteral("\"%1\" is left in Chinese").arg(text)));
    }
}

QTEST_MAIN(TestAnalysisCaptions)
#include "tst_analysis_captions.moc"
