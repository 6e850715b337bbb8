#include "ui/main_window.h"
#include "ui/selection_list.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <limits>

// Every control of the window, as built: its kind, container, caption, place and look.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void kindAndParent_data() { controlTable(); }
    void kindAndParent();
    void caption_data() { controlTable(); }
    void caption();
    void geometry_data() { controlTable(); }
    void geometry();
    void visibility_data() { controlTable(); }
    void visibility();
    void labelLook_data();
    void labelLook();
    void textBoxes_data();
    void textBoxes();
    void multiLineBoxes_data();
    void multiLineBoxes();
    void lists_data();
    void lists();
    void chosenEntryShowsFromItsStart();
    void newHexTextShowsFromItsFirstLine_data();
    void newHexTextShowsFromItsFirstLine();

private:
    static void controlTable();
    QWidget* control(const QString& name) const;

    kt::MainWindow window_;
};

namespace {

// How a label is drawn: Opaque ones fill their box with light grey; Unit is the red Arial
// 10.5 pt of the unit labels, on a transparent box.
enum class Look { None, Opaque, Transparent, RedOpaque, Unit };

struct Control {
    const char* name;
    const char* kind;
    const char* parent;
    const char* text;
    QRect rect; // pixels, relative to the parent
    Look look = Look::None;
    bool hidden = false;
};

const char* const kLabel = "QLabel";
const char* const kBox = "QLineEdit";
const char* const kButton = "QPushButton";
const char* const kList = "kt::SelectionList";

// clang-format off
const Control kControls[] = {
    {"Frame5", "QGroupBox", "frmMain", "串口设置", {8, 8, 161, 473}},
    {"Frame10", "QGroupBox", "frmMain", "MODBUS设置", {176, 8, 425, 49}},
    {"Frame12", "QGroupBox", "frmMain", "设备地址修改操作", {176, 64, 425, 81}},
    {"Frame3", "QGroupBox", "frmMain", "数据及参数查询", {176, 152, 425, 329}},

    {"Label3", kLabel, "Frame5", "串口号", {24, 16, 73, 17}, Look::Opaque},
    {"Combo1", kList, "Frame5", "", {72, 16, 57, 20}},
    {"Label5(2)", kLabel, "Frame5", "波特率", {24, 40, 41, 17}, Look::Opaque},
    {"Combo2", kList, "Frame5", "", {72, 40, 57, 20}},
    {"Label5(0)", kLabel, "Frame5", "校验位", {24, 64, 41, 17}, Look::Opaque},
    {"Combo3", kList, "Frame5", "无校验", {72, 64, 57, 20}},
    {"Label5(1)", kLabel, "Frame5", "数据位", {24, 88, 41, 17}, Look::Opaque},
    {"Combo4", kList, "Frame5", "8", {72, 88, 57, 20}},
    {"Label5(3)", kLabel, "Frame5", "停止位", {24, 112, 41, 17}, Look::Opaque},
    {"Combo5", kList, "Frame5", "1", {72, 112, 57, 20}},
    {"Picture2", "QWidget", "Frame5", "", {40, 144, 60, 17}},
    {"imgConnected", kLabel, "Picture2", "", {24, 0, 16, 16}},
    {"ImgYellow", kLabel, "Picture2", "", {24, 0, 16, 16}},
    {"imgNotConnected", kLabel, "Picture2", "", {24, 0, 15, 16}},
    {"cmdCom", kButton, "Frame5", "打开串口", {8, 168, 65, 25}},
    {"Command1", kButton, "Frame5", "关闭串口", {88, 168, 65, 25}},
    {"Label7", kLabel, "Frame5", "串口发送数据", {8, 200, 89, 17}, Look::Opaque},
    {"txtCommand", "QPlainTextEdit", "Frame5", "", {8, 224, 145, 29}},
    {"Label1(0)", kLabel, "Frame5", "串口接收数据", {8, 256, 89, 17}, Look::Opaque},
    {"txtState", "QPlainTextEdit", "Frame5", "", {8, 272, 145, 33}},
    {"Label1(1)", kLabel, "Frame5", "成功接收/循环 计数", {8, 312, 129, 17}, Look::Opaque},
    {"lblErrCounter", kLabel, "Frame5", "", {8, 336, 65, 17}, Look::Opaque},
    {"Line1(0)", "kt::LineWidget", "Frame5", "", {72, 336, 9, 17}},
    {"lblCounter", kLabel, "Frame5", "", {88, 336, 65, 17}, Look::Opaque},
    {"Label1(2)", kLabel, "Frame5", "适用产品型号", {8, 360, 129, 17}, Look::RedOpaque},
    {"Label1(3)", kLabel, "Frame5", "KT4600R", {8, 376, 137, 17}, Look::Opaque},

    {"Label8(0)", kLabel, "Frame10", "设备地址", {8, 24, 57, 17}, Look::Opaque},
    {"txtStationID", kBox, "Frame10", "", {56, 24, 33, 18}},
    {"Label8(3)", kLabel, "Frame10", "功 能 码", {104, 24, 57, 17}, Look::Opaque},
    {"txtFunID", kBox, "Frame10", "3", {152, 24, 33, 18}},
    {"Label8(1)", kLabel, "Frame10", "超始地址", {192, 24, 57, 17}, Look::Opaque},
    {"txtStartID", kBox, "Frame10", "0", {240, 24, 33, 18}},
    {"Label8(2)", kLabel, "Frame10", "数据长度", {288, 24, 49, 17}, Look::Opaque},
    {"txtDataLength", kBox, "Frame10", "", {336, 24, 33, 18}},

    {"Label2(7)", kLabel, "Frame12", "将地址      修改为  ", {16, 26, 121, 17}, Look::Opaque},
    {"txtSetID(0)", kBox, "Frame12", "1", {56, 24, 29, 18}},
    {"txtSetID(1)", kBox, "Frame12", "1", {128, 24, 37, 18}},
    {"cmdChangeID", kButton, "Frame12", "执行", {184, 16, 81, 25}},
    {"cmdReadAdd", kButton, "Frame12", "读地址", {304, 16, 81, 25}},
    {"Label2(13)", kLabel, "Frame12",
     "PV27及PV45系列通过产品内部拔码开关修改地址，软件修改仅限PV21系列", {16, 56, 393, 17},
     Look::Opaque},

    {"lblDanWei(2)", kLabel, "Frame3", "温度值", {16, 24, 93, 20}, Look::Transparent},
    {"txtValue(0)", kBox, "Frame3", "0", {112, 24, 67, 18}},
    {"lblDanWei(0)", kLabel, "Frame3", "℃", {184, 24, 57, 17}, Look::Unit},
    {"lblDanWei(1)", kLabel, "Frame3", "湿度值", {16, 48, 93, 20}, Look::Transparent},
    {"txtValue(1)", kBox, "Frame3", "0", {112, 48, 67, 18}},
    {"lblDanWei(3)", kLabel, "Frame3", "%Rh", {184, 48, 41, 17}, Look::Unit},
    {"lblDanWei(8)", kLabel, "Frame3", "光照度", {16, 72, 93, 20}, Look::Transparent},
    {"txtValue(2)", kBox, "Frame3", "0", {112, 72, 67, 18}},
    {"lblDanWei(10)", kLabel, "Frame3", "Lux", {184, 72, 41, 17}, Look::Unit},
    {"lblDanWei(7)", kLabel, "Frame3", "水  分", {16, 96, 93, 12}, Look::Transparent},
    {"txtValue(3)", kBox, "Frame3", "0", {112, 96, 67, 18}},
    {"lblDanWei(13)", kLabel, "Frame3", "%", {184, 96, 41, 17}, Look::Unit},
    {"lblDanWei(6)", kLabel, "Frame3", "温度误差校准", {16, 120, 93, 20}, Look::Transparent},
    {"txtValue(4)", kBox, "Frame3", "0", {112, 120, 67, 18}},
    {"cmdSet(0)", kButton, "Frame3", "设置", {184, 120, 57, 18}},
    {"Label2(4)", kLabel, "Frame3", "值范围为：-10.00到10.00", {248, 120, 145, 17}, Look::RedOpaque},
    {"lblDanWei(5)", kLabel, "Frame3", "湿度误差校准", {16, 144, 93, 20}, Look::Transparent},
    {"txtValue(5)", kBox, "Frame3", "0", {112, 144, 67, 18}},
    {"cmdSet(1)", kButton, "Frame3", "设置", {184, 144, 57, 18}},
    {"Label2(1)", kLabel, "Frame3", "值范围为：-10.00到10.00", {248, 144, 145, 17}, Look::RedOpaque},
    {"lblDanWei(12)", kLabel, "Frame3", "光照误差校准", {16, 168, 93, 20}, Look::Transparent},
    {"txtValue(6)", kBox, "Frame3", "0", {112, 168, 67, 18}},
    {"cmdSet(2)", kButton, "Frame3", "设置", {184, 168, 57, 18}},
    {"Label2(5)", kLabel, "Frame3", "值范围为：-1000到1000", {248, 168, 145, 17}, Look::RedOpaque},
    {"lblDanWei(11)", kLabel, "Frame3", "水分误差校准", {16, 192, 93, 20}, Look::Transparent},
    {"txtValue(7)", kBox, "Frame3", "0", {112, 192, 67, 18}},
    {"cmdSet(3)", kButton, "Frame3", "设置", {184, 192, 57, 18}},
    {"Label2(8)", kLabel, "Frame3", "值范围为：-10.00到10.00", {248, 192, 145, 17}, Look::RedOpaque},
    {"lblDanWei(9)", kLabel, "Frame3", "水分缩放系数", {16, 216, 93, 20}, Look::Transparent},
    {"txtValue(8)", kBox, "Frame3", "0", {112, 216, 67, 18}},
    {"cmdSet(4)", kButton, "Frame3", "设置", {184, 216, 57, 18}},
    {"Label2(9)", kLabel, "Frame3", "值范围为：-1.0到6.0", {248, 216, 145, 17}, Look::RedOpaque},
    {"lblDanWei(4)", kLabel, "Frame3", "波特率", {16, 240, 93, 20}, Look::Transparent, true},
    {"txtValue(9)", kBox, "Frame3", "0", {112, 240, 67, 18}, Look::None, true},
    {"cmdSet(5)", kButton, "Frame3", "设置", {184, 240, 57, 18}, Look::None, true},
    {"Label2(3)", kLabel, "Frame3", "值:2400,4800,9600,19200", {248, 240, 145, 17}, Look::RedOpaque,
     true},
    {"Line2", "kt::LineWidget", "Frame3", "", {8, 264, 401, 1}},
    {"Label8(4)", kLabel, "Frame3", "定时时长(ms)", {16, 288, 81, 17}, Look::Opaque},
    {"txtTimerSet", kBox, "Frame3", "1000", {104, 288, 41, 18}},
    {"comDoOnce", kButton, "Frame3", "单次", {192, 280, 65, 25}},
    {"cmdOneM", kButton, "Frame3", "循环", {268, 280, 65, 25}},
    {"cmdStopOnce", kButton, "Frame3", "停止", {344, 280, 57, 25}},
    // Below the frame's lower edge (329): clipped, but still there.
    {"Label8(5)", kLabel, "Frame3", "设备信息", {24, 360, 65, 17}, Look::Opaque},
    {"TXTtype", kBox, "Frame3", "1000", {96, 360, 129, 18}},
    {"Command2", kButton, "Frame3", "读设备信息", {240, 360, 81, 25}},
};
// clang-format on

QString shownText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        return button->text();
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
        return box->text();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
        return list->currentText();
    }
    if (const auto* multiLine = qobject_cast<const QPlainTextEdit*>(widget)) {
        return multiLine->toPlainText();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        return frame->title();
    }
    return {};
}

} // namespace

void ControlsTest::controlTable() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("hidden");
    for (const Control& c : kControls) {
        QTest::newRow(c.name) << QString::fromLatin1(c.kind) << QString::fromLatin1(c.parent)
                              << QString::fromUtf8(c.text) << c.rect << c.hidden;
    }
}

QWidget* ControlsTest::control(const QString& name) const {
    return window_.findChild<QWidget*>(name);
}

void ControlsTest::kindAndParent() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    const QWidget* widget = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
}

void ControlsTest::caption() {
    QFETCH(QString, text);
    const QWidget* widget = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    QCOMPARE(shownText(widget), text);
}

void ControlsTest::geometry() {
    QFETCH(QRect, rect);
    const QWidget* widget = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), rect);
}

void ControlsTest::visibility() {
    QFETCH(bool, hidden);
    const QWidget* widget = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->isHidden(), hidden);
}

void ControlsTest::labelLook_data() {
    QTest::addColumn<int>("look");
    for (const Control& c : kControls) {
        if (c.look != Look::None) {
            QTest::newRow(c.name) << static_cast<int>(c.look);
        }
    }
}

void ControlsTest::labelLook() {
    QFETCH(int, look);
    const auto* label =
        qobject_cast<QLabel*>(control(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(label != nullptr);
    const bool red = look == int(Look::RedOpaque) || look == int(Look::Unit);
    const bool opaque = look == int(Look::Opaque) || look == int(Look::RedOpaque);
    QCOMPARE(label->palette().color(QPalette::WindowText), red ? QColor(255, 0, 0) : Qt::black);
    QCOMPARE(label->autoFillBackground(), opaque);
    if (opaque) {
        QCOMPARE(label->palette().color(QPalette::Window), QColor(224, 224, 224));
    }
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const bool centred = name == u"lblCounter" || name == u"lblErrCounter";
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
             centred ? Qt::AlignHCenter : Qt::AlignLeft);
    if (look == int(Look::Unit)) {
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(label->font().pointSizeF(), 10.5);
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    } else if (centred) {
        // The counters show digits only: the window's font, laid out without shaping.
        QFont expected = window_.font();
        expected.setStyleStrategy(QFont::PreferNoShaping);
        QCOMPARE(label->font(), expected);
    } else {
        QVERIFY(!label->testAttribute(Qt::WA_SetFont));
    }
}

void ControlsTest::textBoxes_data() {
    QTest::addColumn<bool>("centred");
    for (const char* name : {"txtStationID", "txtFunID", "txtStartID", "txtDataLength"}) {
        QTest::newRow(name) << true;
    }
    for (int row = 0; row < 10; ++row) {
        QTest::newRow(qPrintable(QStringLiteral("txtValue(%1)").arg(row))) << true;
    }
    for (const char* name : {"txtSetID(0)", "txtSetID(1)", "txtTimerSet", "TXTtype"}) {
        QTest::newRow(name) << false;
    }
}

void ControlsTest::textBoxes() {
    QFETCH(bool, centred);
    const auto* box =
        qobject_cast<QLineEdit*>(control(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(box != nullptr);
    QCOMPARE(box->maxLength(), std::numeric_limits<int>::max());
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask,
             centred ? Qt::AlignHCenter : Qt::AlignLeft);
}

void ControlsTest::multiLineBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("sent") << QStringLiteral("txtCommand");
    QTest::newRow("received") << QStringLiteral("txtState");
}

void ControlsTest::multiLineBoxes() {
    QFETCH(QString, name);
    const auto* box = qobject_cast<QPlainTextEdit*>(control(name));
    QVERIFY(box != nullptr);
    QVERIFY(box->tabChangesFocus());
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void ControlsTest::lists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("chosen");
    QStringList ports;
    for (int n = 1; n <= 25; ++n) {
        ports << QStringLiteral("COM%1").arg(n);
    }
    QTest::newRow("ports") << QStringLiteral("Combo1") << ports << -1;
    QTest::newRow("baud rates, filled at startup")
        << QStringLiteral("Combo2") << QStringList() << -1;
    QTest::newRow("parity") << QStringLiteral("Combo3") << QStringList{QStringLiteral("无校验")}
                            << 0;
    QTest::newRow("data bits") << QStringLiteral("Combo4") << QStringList{QStringLiteral("8")} << 0;
    QTest::newRow("stop bits") << QStringLiteral("Combo5") << QStringList{QStringLiteral("1")} << 0;
}

void ControlsTest::lists() {
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    QFETCH(int, chosen);
    const auto* list = qobject_cast<QComboBox*>(control(name));
    QVERIFY(list != nullptr);
    QVERIFY(list->isEditable());
    QStringList held;
    for (int i = 0; i < list->count(); ++i) {
        held << list->itemText(i);
    }
    QCOMPARE(held, entries);
    QCOMPARE(list->currentIndex(), chosen);
    QCOMPARE(list->lineEdit()->text(), chosen < 0 ? QString() : entries.at(chosen));
}

void ControlsTest::chosenEntryShowsFromItsStart() {
    window_.setBaudEntries({QStringLiteral("2400"), QStringLiteral("115200")});
    window_.selectBaudEntry(1);
    QCOMPARE(window_.baudList()->lineEdit()->text(), QStringLiteral("115200"));
    QCOMPARE(window_.baudList()->lineEdit()->cursorPosition(), 0);
}

void ControlsTest::newHexTextShowsFromItsFirstLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focused");
    QTest::newRow("txtCommand") << QStringLiteral("txtCommand") << false;
    QTest::newRow("txtCommand, focused") << QStringLiteral("txtCommand") << true;
    QTest::newRow("txtState") << QStringLiteral("txtState") << false;
    QTest::newRow("txtState, focused") << QStringLiteral("txtState") << true;
}

// A text longer than the box shows its first lines; a focused box has its caret at the start;
// the replaced texts leave no undo history behind.
void ControlsTest::newHexTextShowsFromItsFirstLine() {
    QFETCH(QString, name);
    QFETCH(bool, focused);
    auto* box = qobject_cast<QPlainTextEdit*>(control(name));
    QVERIFY(box != nullptr);
    window_.show();
    window_.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window_));
    QWidget* focus = focused ? box : control(QStringLiteral("txtFunID"));
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());
    const kt::Field field = name == u"txtCommand" ? kt::Field::Command : kt::Field::State;
    QString text;
    for (int i = 0; i < 60; ++i) {
        text += QStringLiteral("%1 ").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    }
    for (int round = 0; round < 3; ++round) {
        window_.setText(field, text);
        QCOMPARE(window_.text(field), text);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        if (focused) {
            QCOMPARE(box->textCursor().position(), 0);
        }
        window_.setText(field, QString());
        QCOMPARE(box->toPlainText(), QString());
    }
    QVERIFY(!box->document()->isUndoAvailable());
}

QTEST_MAIN(ControlsTest)
#include "tst_ui_controls.moc"
