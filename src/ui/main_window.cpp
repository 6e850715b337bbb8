#include "main_window.h"

#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"
#include "serial/port_assignment.h"
#include "ui/app_icon.h"
#include "ui/cached_panel_style.h"
#include "ui/lamp_pictures.h"
#include "ui/line_widget.h"
#include "ui/narrow_arrow_style.h"
#include "ui/selection_list.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace kt {

namespace {

const QColor kLightGrey(224, 224, 224);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
// The layout was drawn for a 9-point dialog font whose Chinese characters are 12 px wide at 96
// dots per inch and whose Latin letters, digits and blanks are exactly half of that.
const QString kDialogFontFamily = QStringLiteral("WenQuanYi Zen Hei Mono");
constexpr int kDialogFontPoints = 9;

// Geometry is laid out in 1/1440 inch; 15 units are one pixel at 96 dots per inch.
int px(int twips) {
    return qRound(twips / 15.0);
}

void place(QWidget* widget, int x, int y, int w, int h) {
    widget->setGeometry(px(x), px(y), px(w), px(h));
}

void paintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

struct LabelLook {
    bool transparent = false;
    bool red = false;
    bool centred = false;
    bool unitFont = false;
};

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w,
                  int h, LabelLook look = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    place(label, x, y, w, h);
    label->setAlignment((look.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, look.red ? kRed : kBlack);
    label->setPalette(palette);
    if (!look.transparent) {
        paintBackground(label, kLightGrey);
    }
    if (look.unitFont) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(10.5);
        label->setFont(font);
    }
    return label;
}

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                     int w, int h) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    place(frame, x, y, w, h);
    paintBackground(frame, kLightGrey);
    return frame;
}

// For the boxes and counters that show only digits and hex: such text needs no shaping, which is
// most of the cost of setting it and of painting it. The glyphs come out the same.
void preferNoShaping(QWidget* widget) {
    QFont font = widget->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    widget->setFont(font);
}

// QPlainTextEdit::setPlainText lays the text out three times and places the caret, which lays
// it out again; replacing the document's text lays it out once and leaves the caret after the
// new text. Only a box with focus shows its caret: there it goes back to the start, where
// setPlainText puts it.
void replacePlainText(QPlainTextEdit* box, const QString& text) {
    box->document()->setPlainText(text);
    if (box->hasFocus()) {
        box->setTextCursor(QTextCursor(box->document()));
    }
}

// The text stands where a classic text box puts it, 1 px inside a 2 px sunken border: the first
// line at the top, 3 px from the box's edge, so that a box 145 px wide holds 23 characters of
// 6 px a line (the whole request text). This style's frame is thinner; the document's margin
// makes up the rest. A single-line box already starts its text 3 px in.
void insetTextAsClassicBox(QPlainTextEdit* box) {
    constexpr int kTextInset = 3;
    box->document()->setDocumentMargin(std::max(0, kTextInset - box->frameWidth()));
}

// Made after the lists, so that it outlives them, as the frames' style does.
void narrowListArrows(QWidget* window) {
    auto* style = new NarrowArrowStyle;
    style->setParent(window);
    for (SelectionList* list : window->findChildren<SelectionList*>()) {
        list->setStyle(style);
    }
}

// A label lower than the font's line (the row label "水  分") centres the line on itself, so that
// its characters keep their lowest strokes.
void centreLinesOfLowLabels(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->height() < label->fontMetrics().height()) {
            label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        }
    }
}

// A language may shorten a caption to fit its control: the whole caption (the same text,
// disambiguated as "whole caption") is then the control's tooltip. In the source language the
// two are one text, and the control has no tooltip.
template <typename Control> Control* wholeCaptionInTooltip(Control* control, const QString& whole) {
    if (control->text() != whole) {
        control->setToolTip(whole);
    }
    return control;
}

bool everyPixelOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("KT4400R温湿度光照度水分一体式显示仪工具软件"));
    setWindowIcon(appIcon());
    paintBackground(this, kLightGrey);
    resize(px(9225), px(7230));
    // Set before the controls exist, so that every one of them starts from it (whatever the
    // desktop's own default), and those that adjust it start from this one.
    setFont(QFont(kDialogFontFamily, kDialogFontPoints));

    buildSerialFrame();
    buildModbusFrame();
    buildAddressFrame();
    buildDataFrame();
    drawFramesClassic();
    narrowListArrows(this);
    centreLinesOfLowLabels(this);
    setTabOrderByNumbers();
    // A text box fills the corners around its field with its frame's colour itself, so that a
    // new text (or the blinking caret) does not repaint the frame, caption and all, behind it.
    // On that solid fill its panel is drawn once and then copied. Made after the boxes, the
    // style outlives them.
    auto* panels = new CachedPanelStyle;
    panels->setParent(this);
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (qobject_cast<QGroupBox*>(box->parentWidget()) != nullptr) {
            box->setBackgroundRole(QPalette::Window);
            box->setAutoFillBackground(true);
            box->setStyle(panels);
        }
    }
    txtFunID_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::centreOnScreen() {
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shownOn == nullptr) {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(shownOn->availableGeometry().center());
    move(frame.topLeft());
}

// Every field is named here, with no default: a new field does not compile until it has its
// control.
MainWindow::FieldControl MainWindow::control(Field field) const {
    switch (field) {
    case Field::StationID:
        return {.line = txtStationID_};
    case Field::FunID:
        return {.line = txtFunID_};
    case Field::StartID:
        return {.line = txtStartID_};
    case Field::DataLength:
        return {.line = txtDataLength_};
    case Field::SetID0:
        return {.line = txtSetID_[0]};
    case Field::SetID1:
        return {.line = txtSetID_[1]};
    case Field::TimerSet:
        return {.line = txtTimerSet_};
    case Field::Type:
        return {.line = txtType_};
    case Field::Command:
        return {.multiLine = txtCommand_};
    case Field::State:
        return {.multiLine = txtState_};
    case Field::Counter:
        return {.label = lblCounter_};
    case Field::ErrCounter:
        return {.label = lblErrCounter_};
    }
    Q_UNREACHABLE();
}

QString MainWindow::text(Field field) const {
    const FieldControl shown = control(field);
    if (shown.multiLine != nullptr) {
        return shown.multiLine->toPlainText();
    }
    if (shown.label != nullptr) {
        return shown.label->text();
    }
    return shown.line->text();
}

void MainWindow::setText(Field field, const QString& text) {
    const FieldControl shown = control(field);
    if (shown.multiLine != nullptr) {
        if (shown.multiLine->toPlainText() != text) {
            replacePlainText(shown.multiLine, text);
        }
        return;
    }
    // A repaint only for a control whose text changed.
    if (shown.label != nullptr) {
        if (shown.label->text() != text) {
            shown.label->setText(text);
        }
        return;
    }
    if (shown.line->text() != text) {
        shown.line->setText(text);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const auto box = std::find(txtValue_.begin(), txtValue_.end(), watched);
        if (box != txtValue_.end()) {
            emit valueEditCancelled(static_cast<int>(box - txtValue_.begin()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString MainWindow::valueText(int row) const {
    return txtValue_.at(row)->text();
}

void MainWindow::setValueText(int row, const QString& text) {
    QLineEdit* box = txtValue_.at(row);
    // A repaint only for a box whose text changed.
    if (box->text() != text) {
        box->setText(text);
    }
}

void MainWindow::setValueColourBlack(int row) {
    QLineEdit* box = txtValue_.at(row);
    QPalette palette = box->palette();
    if (palette.color(QPalette::Text) != Qt::black) {
        palette.setColor(QPalette::Text, Qt::black);
        box->setPalette(palette);
    }
}

void MainWindow::bringToFront(Lamp lamp) {
    // Raising the lamp in front would still repaint it.
    if (frontLamp() != lamp) {
        lamps_.at(static_cast<std::size_t>(lamp))->raise();
    }
}

Lamp MainWindow::frontLamp() const {
    // Children are stacked in list order: the last one of the three is drawn on top.
    const QObjectList& stack = lamps_[0]->parentWidget()->children();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        for (std::size_t i = 0; i < lamps_.size(); ++i) {
            if (*it == lamps_[i]) {
                return static_cast<Lamp>(i);
            }
        }
    }
    return Lamp::Connected;
}

void MainWindow::setBaudEntries(const QStringList& entries) {
    combo2_->clear();
    combo2_->addItems(entries);
}

QStringList MainWindow::baudEntries() const {
    return combo2_->entries();
}

int MainWindow::selectedBaudEntry() const {
    return combo2_->currentIndex();
}

void MainWindow::selectBaudEntry(int position) {
    combo2_->setCurrentIndex(position);
}

QStringList MainWindow::portEntries() const {
    return combo1_->entries();
}

int MainWindow::selectedPortEntry() const {
    return combo1_->currentIndex();
}

void MainWindow::selectPortEntry(int position) {
    combo1_->setCurrentIndex(position);
}

QPushButton* MainWindow::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void MainWindow::buildSerialFrame() {
    QGroupBox* frame =
        makeFrame(this, QStringLiteral("Frame5"), tr("串口设置"), 120, 120, 2415, 7095);

    auto makeList = [&](const QString& name, const QStringList& entries, int y, int tab) {
        auto* list = new SelectionList(frame);
        list->setObjectName(name);
        list->addItems(entries);
        place(list, 1080, y, 855, 300);
        tabNumbers_.emplace_back(tab, list);
        return list;
    };

    makeLabel(frame, QStringLiteral("Label3"), tr("串口号"), 360, 240, 1092, 252);
    QStringList ports;
    for (int n = 1; n <= kComNumbers; ++n) {
        ports << QStringLiteral("COM%1").arg(n);
    }
    combo1_ = makeList(QStringLiteral("Combo1"), ports, 240, 25);
    combo1_->setCurrentIndex(-1);

    wholeCaptionInTooltip(
        makeLabel(frame, QStringLiteral("Label5(2)"), tr("波特率"), 360, 600, 612, 252),
        tr("波特率", "whole caption"));
    combo2_ = makeList(QStringLiteral("Combo2"), {}, 600, 23);
    makeLabel(frame, QStringLiteral("Label5(0)"), tr("校验位"), 360, 960, 612, 252);
    makeList(QStringLiteral("Combo3"), {tr("无校验")}, 960, 19);
    wholeCaptionInTooltip(
        makeLabel(frame, QStringLiteral("Label5(1)"), tr("数据位"), 360, 1320, 612, 252),
        tr("数据位", "whole caption"));
    makeList(QStringLiteral("Combo4"), {QStringLiteral("8")}, 1320, 18);
    wholeCaptionInTooltip(
        makeLabel(frame, QStringLiteral("Label5(3)"), tr("停止位"), 360, 1680, 612, 252),
        tr("停止位", "whole caption"));
    makeList(QStringLiteral("Combo5"), {QStringLiteral("1")}, 1680, 17);

    auto* panel = new QWidget(frame);
    panel->setObjectName(QStringLiteral("Picture2"));
    place(panel, 600, 2160, 900, 255);
    paintBackground(panel, kLightGrey);
    buildIndicator(panel);

    addButton(frame, QStringLiteral("cmdCom"), tr("打开串口"), {120, 2520, 975, 375}, 24);
    addButton(frame, QStringLiteral("Command1"), tr("关闭串口"), {1320, 2520, 975, 375}, 74);

    auto makeHexBox = [&](const QString& name, int y, int h, int tab) {
        auto* box = new QPlainTextEdit(frame);
        box->setObjectName(name);
        place(box, 120, y, 2175, h);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        preferNoShaping(box);
        insetTextAsClassicBox(box);
        tabNumbers_.emplace_back(tab, box);
        return box;
    };
    makeLabel(frame, QStringLiteral("Label7"), tr("串口发送数据"), 120, 3000, 1335, 255);
    txtCommand_ = makeHexBox(QStringLiteral("txtCommand"), 3360, 435, 21);
    makeLabel(frame, QStringLiteral("Label1(0)"), tr("串口接收数据"), 120, 3840, 1335, 255);
    txtState_ = makeHexBox(QStringLiteral("txtState"), 4080, 495, 20);

    makeLabel(frame, QStringLiteral("Label1(1)"), tr("成功接收/循环 计数"), 120, 4680, 1935, 255);
    lblErrCounter_ = makeLabel(frame, QStringLiteral("lblErrCounter"), QString(), 120, 5040, 975,
                               255, {.centred = true});
    auto* slash = new LineWidget(QPoint(px(1200), px(5040)), QPoint(px(1080), px(5280)), frame);
    slash->setObjectName(QStringLiteral("Line1(0)"));
    lblCounter_ = makeLabel(frame, QStringLiteral("lblCounter"), QString(), 1320, 5040, 975, 255,
                            {.centred = true});
    preferNoShaping(lblErrCounter_);
    preferNoShaping(lblCounter_);
    makeLabel(frame, QStringLiteral("Label1(2)"), tr("适用产品型号"), 120, 5400, 1935, 255,
              {.red = true});
    makeLabel(frame, QStringLiteral("Label1(3)"), tr("KT4600R"), 120, 5640, 2055, 255);
}

void MainWindow::buildIndicator(QWidget* panel) {
    struct LampLayout {
        const char* name;
        Lamp lamp;
        int width;
    };
    // Created back to front, so that the green lamp starts in front.
    const LampLayout layouts[] = {{"imgNotConnected", Lamp::NotConnected, 225},
                                  {"ImgYellow", Lamp::Yellow, 240},
                                  {"imgConnected", Lamp::Connected, 240}};
    for (const LampLayout& layout : layouts) {
        auto* image = new QLabel(panel);
        image->setObjectName(QString::fromLatin1(layout.name));
        place(image, 360, 0, layout.width, 240);
        image->setScaledContents(true);
        const QImage picture = lampPicture(layout.lamp);
        image->setPixmap(QPixmap::fromImage(picture));
        // A lamp without transparent pixels hides the ones behind it: only it is repainted.
        image->setAttribute(Qt::WA_OpaquePaintEvent, everyPixelOpaque(picture));
        image->setToolTip(tr("数据采集通讯状态指示"));
        lamps_[static_cast<std::size_t>(layout.lamp)] = image;
    }
}

void MainWindow::buildModbusFrame() {
    QGroupBox* frame =
        makeFrame(this, QStringLiteral("Frame10"), tr("MODBUS设置"), 2640, 120, 6375, 735);
    auto makeField = [&](const char* labelName, const QString& caption, int labelX, int labelW,
                         const char* boxName, const QString& text, int boxX, int tab) {
        makeLabel(frame, QString::fromLatin1(labelName), caption, labelX, 360, labelW, 255);
        return addTextBox(frame, QString::fromLatin1(boxName), text, {boxX, 360, 495, 270}, tab,
                          true);
    };
    txtStationID_ =
        makeField("Label8(0)", tr("设备地址"), 120, 855, "txtStationID", QString(), 840, 4);
    txtFunID_ =
        makeField("Label8(3)", tr("功 能 码"), 1560, 855, "txtFunID", QStringLiteral("3"), 2280, 1);
    txtStartID_ = makeField("Label8(1)", tr("超始地址"), 2880, 855, "txtStartID",
                            QStringLiteral("0"), 3600, 3);
    wholeCaptionInTooltip(frame->findChild<QLabel*>(QStringLiteral("Label8(1)")),
                          tr("超始地址", "whole caption"));
    txtDataLength_ =
        makeField("Label8(2)", tr("数据长度"), 4320, 735, "txtDataLength", QString(), 5040, 2);
}

void MainWindow::buildAddressFrame() {
    QGroupBox* frame =
        makeFrame(this, QStringLiteral("Frame12"), tr("设备地址修改操作"), 2640, 960, 6375, 1215);
    makeLabel(frame, QStringLiteral("Label2(7)"), tr("将地址      修改为  "), 240, 390, 1815, 255);
    txtSetID_[0] = addTextBox(frame, QStringLiteral("txtSetID(0)"), QStringLiteral("1"),
                              {840, 360, 435, 270}, 11);
    txtSetID_[1] = addTextBox(frame, QStringLiteral("txtSetID(1)"), QStringLiteral("1"),
                              {1920, 360, 555, 270}, 12);
    addButton(frame, QStringLiteral("cmdChangeID"), tr("执行"), {2760, 240, 1215, 375}, 13);
    addButton(frame, QStringLiteral("cmdReadAdd"), tr("读地址"), {4560, 240, 1215, 375}, 10);
    makeLabel(frame, QStringLiteral("Label2(13)"),
              tr("PV27及PV45系列通过产品内部拔码开关修改地址，软件修改仅限PV21系列"), 240, 840,
              5895, 255);
}

void MainWindow::buildDataFrame() {
    QGroupBox* frame =
        makeFrame(this, QStringLiteral("Frame3"), tr("数据及参数查询"), 2640, 2280, 6375, 4935);
    // Where each register row's controls stand; the row's label, unit and note come from the
    // register table.
    struct Row {
        int labelIndex;
        int valueTab;
        int unitIndex; // unit label of rows 0 to 3
        int setTab;    // button of rows 4 to 9
        int noteIndex;
    };
    const Row rows[protocol::kRegisterCount] = {
        {2, 50, 0, 0, 0},  {1, 49, 3, 0, 0},  {8, 48, 10, 0, 0},  {7, 47, 13, 0, 0},
        {6, 46, 0, 42, 4}, {5, 45, 0, 41, 1}, {12, 44, 0, 40, 5}, {11, 43, 0, 39, 8},
        {9, 78, 0, 38, 9}, {4, 80, 0, 37, 3},
    };
    for (int r = 0; r < protocol::kRegisterCount; ++r) {
        const Row& row = rows[r];
        const int y = 360 + 360 * r;
        const bool hidden = r == protocol::kRegisterCount - 1; // the baud rate
        QList<QWidget*> rowWidgets;
        rowWidgets << makeLabel(frame, QStringLiteral("lblDanWei(%1)").arg(row.labelIndex),
                                registerLabel(r), 240, y, 1395, r == 3 ? 180 : 300,
                                {.transparent = true});
        QLineEdit* value =
            addTextBox(frame, QStringLiteral("txtValue(%1)").arg(r), QStringLiteral("0"),
                       {1680, y, 1000, 270}, row.valueTab, true);
        preferNoShaping(value);
        txtValue_[static_cast<std::size_t>(r)] = value;
        connect(value, &QLineEdit::textEdited, this, [this, r] { emit valueEdited(r); });
        value->installEventFilter(this);
        rowWidgets << value;
        if (registerRow(r).unitShown) {
            makeLabel(frame, QStringLiteral("lblDanWei(%1)").arg(row.unitIndex), registerUnit(r),
                      2760, y, r == 0 ? 855 : 615, 255,
                      {.transparent = true, .red = true, .unitFont = true});
        } else {
            rowWidgets << addButton(
                frame, QStringLiteral("cmdSet(%1)").arg(r - protocol::kFirstParameterRow),
                tr("设置"), {2760, y, 855, 275}, row.setTab);
            rowWidgets << makeLabel(frame, QStringLiteral("Label2(%1)").arg(row.noteIndex),
                                    registerNote(r), 3720, y, 2175, 255, {.red = true});
        }
        if (hidden) {
            for (QWidget* widget : rowWidgets) {
                widget->hide();
            }
        }
    }

    auto* separator = new LineWidget(QPoint(px(120), px(3960)), QPoint(px(6120), px(3960)), frame);
    separator->setObjectName(QStringLiteral("Line2"));

    makeLabel(frame, QStringLiteral("Label8(4)"), tr("定时时长(ms)"), 240, 4320, 1215, 255);
    txtTimerSet_ = addTextBox(frame, QStringLiteral("txtTimerSet"), QStringLiteral("1000"),
                              {1560, 4320, 615, 270}, 65);

    addButton(frame, QStringLiteral("comDoOnce"), tr("单次"), {2880, 4200, 975, 375}, 66);
    addButton(frame, QStringLiteral("cmdOneM"), tr("循环"), {4020, 4200, 975, 375}, 67);
    addButton(frame, QStringLiteral("cmdStopOnce"), tr("停止"), {5160, 4200, 855, 375}, 68);

    // This row lies below the frame's lower edge, which clips it; Tab still reaches it.
    wholeCaptionInTooltip(
        makeLabel(frame, QStringLiteral("Label8(5)"), tr("设备信息"), 360, 5400, 975, 255),
        tr("设备信息", "whole caption"));
    txtType_ = addTextBox(frame, QStringLiteral("TXTtype"), QStringLiteral("1000"),
                          {1440, 5400, 1935, 270}, 76);
    addButton(frame, QStringLiteral("Command2"), tr("读设备信息"), {3600, 5400, 1215, 375}, 75);
}

QPushButton* MainWindow::addButton(QWidget* frame, const QString& name, const QString& caption,
                                   const Twips& at, int tab) {
    auto* button = new QPushButton(caption, frame);
    button->setObjectName(name);
    place(button, at.x, at.y, at.w, at.h);
    tabNumbers_.emplace_back(tab, button);
    return button;
}

// The operator may type any length: the text boxes have no limit.
QLineEdit* MainWindow::addTextBox(QWidget* frame, const QString& name, const QString& text,
                                  const Twips& at, int tab, bool centred) {
    auto* box = new QLineEdit(text, frame);
    box->setObjectName(name);
    if (centred) {
        box->setAlignment(Qt::AlignCenter);
    }
    box->setMaxLength(std::numeric_limits<int>::max());
    place(box, at.x, at.y, at.w, at.h);
    tabNumbers_.emplace_back(tab, box);
    return box;
}

void MainWindow::drawFramesClassic() {
    // The Fusion frame shades its inside, which would show the opaque labels on it as patches;
    // the classic frame is an etched line with the caption on it, over the plain background.
    // Made last, the style outlives the frames when the window's children are deleted.
    QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"));
    if (classic == nullptr) {
        return;
    }
    classic->setParent(this);
    for (QGroupBox* frame : findChildren<QGroupBox*>()) {
        frame->setStyle(classic);
    }
}

void MainWindow::setTabOrderByNumbers() {
    std::sort(tabNumbers_.begin(), tabNumbers_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabNumbers_.size(); ++i) {
        setTabOrder(tabNumbers_[i - 1].second, tabNumbers_[i].second);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kt
