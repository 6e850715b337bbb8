#include "ui/lamp_pictures.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QTest>

using kt::Lamp;

Q_DECLARE_METATYPE(Lamp)

// The connection indicator: three stacked lamps in panel Picture2, one seen at a time.
class IndicatorTest : public QObject {
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void lamps_data();
    void lamps();
    void greenIsInFrontAtStart();
    void bringToFrontShowsThatLamp_data();
    void bringToFrontShowsThatLamp();

private:
    kt::MainWindow window_;
};

namespace {

const QRgb kGreen = qRgb(40, 250, 2);
const QRgb kYellow = qRgb(250, 238, 2);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kCorner = qRgb(212, 208, 200);

QRgb fillOf(Lamp lamp) {
    return lamp == Lamp::Connected ? kGreen : lamp == Lamp::Yellow ? kYellow : kRed;
}

} // namespace

void IndicatorTest::pictures_data() {
    QTest::addColumn<Lamp>("lamp");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    struct Colours {
        const char* name;
        Lamp lamp;
        QRgb rim;
        QRgb step;
        QRgb highlight;
        QRgb corner;
    };
    const Colours lamps[] = {
        {"green", Lamp::Connected, qRgb(86, 162, 2), qRgb(119, 206, 27), qRgb(255, 255, 255),
         kCorner},
        {"yellow", Lamp::Yellow, qRgb(31, 30, 0), qRgb(218, 212, 170), qRgb(254, 253, 223),
         kCorner},
        {"red", Lamp::NotConnected, qRgb(0, 0, 0), kRed, qRgb(255, 255, 255), qRgba(0, 0, 0, 0)},
    };
    for (const Colours& c : lamps) {
        const QRgb fill = fillOf(c.lamp);
        const auto row = [&](const char* what, QPoint at, QRgb colour) {
            QTest::addRow("%s %s", c.name, what) << c.lamp << at << colour;
        };
        row("fill at the centre", {8, 8}, fill);
        row("fill below right", {11, 10}, fill);
        row("rim at the top", {7, 1}, c.rim);
        row("rim at the left", {1, 8}, c.rim);
        row("rim at the bottom", {8, 14}, c.rim);
        row("rim at the right", {14, 7}, c.rim);
        row("rim on the diagonal", {3, 3}, c.rim);
        row("inner corner of a diagonal step", {5, 2}, c.step);
        row("inner corner of a lower right step", {13, 10}, c.step);
        row("highlight top left", {5, 5}, c.highlight);
        row("highlight bottom right", {6, 6}, c.highlight);
        row("corner top left", {0, 0}, c.corner);
        row("corner bottom right", {15, 15}, c.corner);
        row("outside beside a diagonal step", {4, 1}, c.corner);
    }
}

void IndicatorTest::pictures() {
    QFETCH(Lamp, lamp);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    const QImage picture = kt::lampPicture(lamp);
    QCOMPARE(picture.size(), QSize(16, 16));
    const QRgb pixel = picture.pixel(at);
    QCOMPARE(qAlpha(pixel), qAlpha(colour));
    if (qAlpha(colour) != 0) {
        QCOMPARE(QColor(pixel), QColor(colour));
    }
}

void IndicatorTest::lamps_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Lamp>("lamp");
    QTest::newRow("green") << QStringLiteral("imgConnected") << Lamp::Connected;
    QTest::newRow("yellow") << QStringLiteral("ImgYellow") << Lamp::Yellow;
    QTest::newRow("red") << QStringLiteral("imgNotConnected") << Lamp::NotConnected;
}

void IndicatorTest::lamps() {
    QFETCH(QString, name);
    QFETCH(Lamp, lamp);
    const auto* image = window_.findChild<QLabel*>(name);
    QVERIFY(image != nullptr);
    QCOMPARE(image->toolTip(), QStringLiteral("数据采集通讯状态指示"));
    QVERIFY(image->hasScaledContents());
    QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             kt::lampPicture(lamp));
}

void IndicatorTest::greenIsInFrontAtStart() {
    QCOMPARE(window_.frontLamp(), Lamp::Connected);
    const auto* panel = window_.findChild<QWidget*>(QStringLiteral("Picture2"));
    QVERIFY(panel != nullptr);
    QStringList backToFront;
    for (const QObject* child : panel->children()) {
        backToFront << child->objectName();
    }
    QCOMPARE(backToFront,
             QStringList({QStringLiteral("imgNotConnected"), QStringLiteral("ImgYellow"),
                          QStringLiteral("imgConnected")}));
}

void IndicatorTest::bringToFrontShowsThatLamp_data() {
    QTest::addColumn<Lamp>("lamp");
    QTest::newRow("red") << Lamp::NotConnected;
    QTest::newRow("yellow") << Lamp::Yellow;
    QTest::newRow("green") << Lamp::Connected;
}

void IndicatorTest::bringToFrontShowsThatLamp() {
    QFETCH(Lamp, lamp);
    window_.bringToFront(lamp);
    QCOMPARE(window_.frontLamp(), lamp);
    // What the panel shows at the middle of the lamps is the front lamp's fill.
    const QImage seen = window_.findChild<QWidget*>(QStringLiteral("Picture2"))->grab().toImage();
    QCOMPARE(QColor(seen.pixel(31, 9)), QColor(fillOf(lamp)));
}

QTEST_MAIN(IndicatorTest)
#include "tst_ui_indicator.moc"
