#include "ui/main_window.h"
#include "ui/selection_list.h"
#include "ui/translation.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

// The window's font, and every caption in the room its control gives it, as the layout was
// drawn: for a font whose Chinese characters are 12 px wide and whose Latin letters, digits and
// blanks are 6 px; in each language, the window in English with no Chinese text left.
class CaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowFontIsThePackagedOne();
    void textBoxesHaveTheLayoutsMetrics_data();
    void textBoxesHaveTheLayoutsMetrics();
    void captionFitsItsControl_data();
    void captionFitsItsControl();
    void labelTextClearOfTheBoxesDrawnOverIt_data();
    void labelTextClearOfTheBoxesDrawnOverIt();
    void everyEnglishTextTranslated_data();
    void everyEnglishTextTranslated();
    void shortenedCaptionsHaveTheWholeOneAsTooltip_data();
    void shortenedCaptionsHaveTheWholeOneAsTooltip();

private:
    // The control `name` of the window in the language of the current row.
    QWidget* control(const QString& name) const;
    // A row for each language's window, tagged "<language>/<tag>".
    template <typename AddRows> void forEachWindow(AddRows addRows);

    // Each built with its language's catalogues installed.
    std::map<QString, std::unique_ptr<kt::MainWindow>> windows_;
};

namespace {

const QString kFamily = QStringLiteral("WenQuanYi Zen Hei Mono");

// The family fontconfig really gave the font: a missing font falls back without a word.
QString resolvedFamily(const QFont& font) {
    return QFontInfo(font).family();
}

// A QLineEdit keeps this many pixels free on each side of its text inside its contents, and
// scrolls its text unless the caret fits after it too.
constexpr int kLineEditTextMargin = 2;

int lineEditTextRoom(const QLineEdit* edit) {
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.lineWidth = edit->hasFrame()
                          ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit)
                          : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
    const QMargins margins = edit->textMargins();
    const int caret = edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, edit);
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditTextMargin - caret;
}

int listFieldRoom(const QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    // The list puts its edit field there; a differing place means the option above is wrong.
    if (list->lineEdit()->geometry() != field) {
        return -1;
    }
    return lineEditTextRoom(list->lineEdit());
}

int buttonRoom(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// The caption runs along the top edge from where the style puts it to the frame's right end.
int frameRoom(const QGroupBox* frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, frame);
    return frame->width() - label.left();
}

int labelRoom(const QLabel* label) {
    return label->contentsRect().width() - 2 * label->margin() - 2 * std::max(label->indent(), 0);
}

// The rows that the ink of a label's one line covers, where the label draws the line.
QRect labelInkRows(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    const QRect box = label->contentsRect();
    int lineTop = box.top();
    if (label->alignment() & Qt::AlignVCenter) {
        lineTop += (box.height() - metrics.height()) / 2;
    } else if (label->alignment() & Qt::AlignBottom) {
        lineTop = box.bottom() + 1 - metrics.height();
    }
    return metrics.tightBoundingRect(label->text()).translated(0, lineTop + metrics.ascent());
}

} // namespace

QWidget* CaptionsTest::control(const QString& name) const {
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const auto window = windows_.find(tag.section(u'/', 0, 0));
    return window == windows_.end() ? nullptr : window->second->findChild<QWidget*>(name);
}

template <typename AddRows> void CaptionsTest::forEachWindow(AddRows addRows) {
    for (const auto& [language, window] : windows_) {
        addRows(*window, language + u'/');
    }
}

// The baud list as startup fills it; shown, so that every control has laid out its parts.
void CaptionsTest::initTestCase() {
    for (const kt::Language language : {kt::Language::Chinese, kt::Language::English}) {
        const kt::Translations translations(language);
        auto window = std::make_unique<kt::MainWindow>();
        window->setBaudEntries({QStringLiteral("2400"), QStringLiteral("4800"),
                                QStringLiteral("9600"), QStringLiteral("19200"),
                                QStringLiteral("38400")});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        windows_[kt::nameOf(language)] = std::move(window);
    }
}

void CaptionsTest::windowFontIsThePackagedOne() {
    const QFont font = windows_.at(QStringLiteral("en"))->font();
    QCOMPARE(font.family(), kFamily);
    QCOMPARE(font.pointSize(), 9);
    QVERIFY2(resolvedFamily(font) == kFamily,
             qPrintable(QStringLiteral("fontconfig gives \"%1\" for \"%2\": is fonts-wqy-zenhei "
                                       "installed?")
                            .arg(resolvedFamily(font), kFamily)));
    QCOMPARE(QFontInfo(font).pixelSize(), 12);
}

void CaptionsTest::textBoxesHaveTheLayoutsMetrics_data() {
    QTest::addColumn<QString>("name");
    forEachWindow([](const kt::MainWindow& window, const QString& language) {
        for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
            const QString name =
                box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName();
            QTest::newRow(qPrintable(language + name)) << name;
        }
        for (const QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>()) {
            QTest::newRow(qPrintable(language + box->objectName())) << box->objectName();
        }
    });
}

void CaptionsTest::textBoxesHaveTheLayoutsMetrics() {
    QFETCH(QString, name);
    QWidget* box = control(name);
    QVERIFY(box != nullptr);
    if (auto* list = qobject_cast<QComboBox*>(box)) {
        box = list->lineEdit();
    }
    const QFont font = box->font();
    QCOMPARE(resolvedFamily(font), kFamily);
    const QFontMetrics metrics(font);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("修")), 12);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("：")), 12);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("0")), 6);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral(" ")), 6);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("W")), 6);
}

// One row per caption: labels, buttons, frame captions and the entries of every list.
void CaptionsTest::captionFitsItsControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    forEachWindow([](const kt::MainWindow& window, const QString& language) {
        auto addRow = [&language](const QString& name, const QString& text, const QString& tag) {
            QTest::newRow(qPrintable(language + tag)) << name << text;
        };
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                addRow(label->objectName(), label->text(), label->objectName());
            }
        }
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            addRow(button->objectName(), button->text(), button->objectName());
        }
        for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) {
            addRow(frame->objectName(), frame->title(), frame->objectName());
        }
        for (const kt::SelectionList* list : window.findChildren<kt::SelectionList*>()) {
            for (int i = 0; i < list->count(); ++i) {
                addRow(list->objectName(), list->itemText(i),
                       list->objectName() + u' ' + list->itemText(i));
            }
        }
    });
}

void CaptionsTest::captionFitsItsControl() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget* widget = control(name);
    QVERIFY(widget != nullptr);
    int room = 0;
    QFont font = widget->font();
    if (const auto* label = qobject_cast<QLabel*>(widget)) {
        room = labelRoom(label);
        const QRect ink = labelInkRows(label);
        QVERIFY2(ink.top() >= label->contentsRect().top() &&
                     ink.bottom() <= label->contentsRect().bottom(),
                 qPrintable(QStringLiteral("ink rows %1..%2 in a label of rows %3..%4")
                                .arg(ink.top())
                                .arg(ink.bottom())
                                .arg(label->contentsRect().top())
                                .arg(label->contentsRect().bottom())));
    } else if (const auto* button = qobject_cast<QPushButton*>(widget)) {
        room = buttonRoom(button);
    } else if (const auto* frame = qobject_cast<QGroupBox*>(widget)) {
        room = frameRoom(frame);
    } else if (const auto* list = qobject_cast<QComboBox*>(widget)) {
        room = listFieldRoom(list);
        font = list->lineEdit()->font();
        // The open list shows its entries in the same font.
        QCOMPARE(resolvedFamily(list->view()->font()), resolvedFamily(font));
    }
    QVERIFY2(room > 0, "no room found for the caption");
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    QVERIFY2(advance <= room, qPrintable(QStringLiteral("\"%1\" needs %2 px in \"%3\", has %4 px")
                                             .arg(text)
                                             .arg(advance)
                                             .arg(resolvedFamily(font))
                                             .arg(room)));
}

// The text boxes of these rows stand over a label: on its blanks, or on its right end.
void CaptionsTest::labelTextClearOfTheBoxesDrawnOverIt_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("boxes");
    forEachWindow([](const kt::MainWindow&, const QString& language) {
        auto addRow = [&language](const char* label, const QStringList& boxes) {
            QTest::newRow(qPrintable(language + QString::fromLatin1(label)))
                << QString::fromLatin1(label) << boxes;
        };
        addRow("Label2(7)", {QStringLiteral("txtSetID(0)"), QStringLiteral("txtSetID(1)")});
        addRow("Label8(0)", {QStringLiteral("txtStationID")});
        addRow("Label8(3)", {QStringLiteral("txtFunID")});
        addRow("Label8(1)", {QStringLiteral("txtStartID")});
        addRow("Label8(2)", {QStringLiteral("txtDataLength")});
    });
}

void CaptionsTest::labelTextClearOfTheBoxesDrawnOverIt() {
    QFETCH(QString, name);
    QFETCH(QStringList, boxes);
    const auto* label = qobject_cast<QLabel*>(control(name));
    QVERIFY(label != nullptr);
    const QObjectList& stack = label->parentWidget()->children();
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    const int textLeft = label->geometry().left() + label->contentsRect().left();
    for (const QString& name : boxes) {
        const QWidget* box = control(name);
        QVERIFY(box != nullptr);
        QCOMPARE(box->parentWidget(), label->parentWidget());
        QVERIFY(box->geometry().intersects(label->geometry()));
        QVERIFY2(stack.indexOf(box) > stack.indexOf(label), "the box is drawn under the label");
        for (int i = 0; i < text.size(); ++i) {
            if (text[i].isSpace()) {
                continue;
            }
            const int from = textLeft + metrics.horizontalAdvance(text.left(i));
            const int to = textLeft + metrics.horizontalAdvance(text.left(i + 1));
            QVERIFY2(to <= box->geometry().left() || from > box->geometry().right(),
                     qPrintable(QStringLiteral("\"%1\" at %2..%3 px lies under %4 at %5..%6 px")
                                    .arg(text[i])
                                    .arg(from)
                                    .arg(to - 1)
                                    .arg(name)
                                    .arg(box->geometry().left())
                                    .arg(box->geometry().right())));
        }
    }
}

// Every text of the English window, captions, list entries, tooltips and title, with no Chinese
// character left; a caption shortened to fit has its whole text in the tooltip.
void CaptionsTest::everyEnglishTextTranslated_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const kt::MainWindow& window = *windows_.at(QStringLiteral("en"));
    const auto addRow = [](const QString& name, const QString& what, const QString& text) {
        QTest::newRow(qPrintable(QStringLiteral("en/%1 %2").arg(name, what))) << name << text;
    };
    addRow(window.objectName(), QStringLiteral("title"), window.windowTitle());
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty()) {
            continue;
        }
        if (!widget->toolTip().isEmpty()) {
            addRow(widget->objectName(), QStringLiteral("tooltip"), widget->toolTip());
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            addRow(label->objectName(), QStringLiteral("text"), label->text());
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            addRow(button->objectName(), QStringLiteral("text"), button->text());
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
            addRow(frame->objectName(), QStringLiteral("title"), frame->title());
        } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < list->count(); ++i) {
                addRow(list->objectName(), QString::number(i), list->itemText(i));
            }
        }
    }
}

void CaptionsTest::everyEnglishTextTranslated() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QVERIFY(control(name) != nullptr || name == QStringLiteral("frmMain"));
    for (const QChar character : text) {
        QVERIFY2(character.script() != QChar::Script_Han,
                 qPrintable(QStringLiteral("\"%1\" is left in Chinese").arg(text)));
    }
}

// English shortens the captions that have no room for their whole words; Chinese, the design's
// own texts, adds no tooltip.
void CaptionsTest::shortenedCaptionsHaveTheWholeOneAsTooltip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tooltip");
    const auto addRow = [](const char* language, const char* name, const char* tooltip) {
        QTest::addRow("%s/%s", language, name)
            << QString::fromLatin1(name) << QString::fromLatin1(tooltip);
    };
    const std::pair<const char*, const char*> shortened[] = {{"Label5(2)", "Baud rate"},
                                                             {"Label5(1)", "Data bits"},
                                                             {"Label5(3)", "Stop bits"},
                                                             {"Label8(1)", "Start address"},
                                                             {"Label8(5)", "Device info"}};
    for (const auto& [name, whole] : shortened) {
        addRow("en", name, whole);
        addRow("zh_CN", name, "");
    }
}

void CaptionsTest::shortenedCaptionsHaveTheWholeOneAsTooltip() {
    QFETCH(QString, name);
    QFETCH(QString, tooltip);
    const QWidget* label = control(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->toolTip(), tooltip);
}

QTEST_MAIN(CaptionsTest)
#include "tst_ui_captions.moc"
