#include "ui/lamp_pictures.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QList>
#include <QTest>

#include <algorithm>
#include <iterator>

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

// The three lamps as the window must draw them: the fill, the one-pixel rim with a lighter
// pixel inside each of its diagonal steps, the 2 x 2 highlight and the corners outside the disc.
struct LampColours {
    const char* name;
    const char* image; // the label in panel Picture2 that shows the lamp
    Lamp lamp;
    QRgb fill;
    QRgb rim;
    QRgb step;
    QRgb highlight;
    QRgb corner;
};

const QRgb kGrey = qRgb(212, 208, 200);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);

const LampColours kLamps[] = {
    {"green", "imgConnected", Lamp::Connected, qRgb(40, 250, 2), qRgb(86, 162, 2),
     qRgb(119, 206, 27), kWhite, kGrey},
    {"yellow", "ImgYellow", Lamp::Yellow, qRgb(250, 238, 2), qRgb(31, 30, 0), qRgb(218, 212, 170),
     qRgb(254, 253, 223), kGrey},
    // The red lamp's rim has no lighter steps, and its corners are transparent.
    {"red", "imgNotConnected", Lamp::NotConnected, kRed, qRgb(0, 0, 0), kRed, kWhite,
     qRgba(0, 0, 0, 0)},
};

const LampColours& coloursOf(Lamp lamp) {
    return *std::find_if(std::begin(kLamps), std::end(kLamps),
                         [lamp](const LampColours& colours) { return colours.lamp == lamp; });
}

// A pixel of the 16 x 16 picture and the colour the lamp shows there.
struct Sample {
    const char* what;
    QPoint at;
    QRgb colour;
};

QList<Sample> samplesOf(const LampColours& c) {
    return {
        {"fill at the centre", {8, 8}, c.fill},
        {"fill below right", {11, 10}, c.fill},
        {"rim at the top", {7, 1}, c.rim},
        {"rim at the left", {1, 8}, c.rim},
        {"rim at the bottom", {8, 14}, c.rim},
        {"rim at the right", {14, 7}, c.rim},
        {"rim on the diagonal", {3, 3}, c.rim},
        {"inner corner of a diagonal step", {5, 2}, c.step},
        {"inner corner of a lower right step", {13, 10}, c.step},
        {"highlight top left", {5, 5}, c.highlight},
        {"highlight bottom right", {6, 6}, c.highlight},
        {"corner top left", {0, 0}, c.corner},
        {"corner bottom right", {15, 15}, c.corner},
        {"outside beside a diagonal step", {4, 1}, c.corner},
    };
}

// Empty when `picture` shows the sample's colour at its pixel (any colour where that is
// transparent); otherwise what it shows instead.
QString differenceAt(const QImage& picture, const Sample& sample) {
    const QRgb pixel = picture.pixel(sample.at);
    const bool same = qAlpha(pixel) == qAlpha(sample.colour) &&
                      (qAlpha(pixel) == 0 || QColor(pixel) == QColor(sample.colour));
    return same ? QString()
                : QStringLiteral("%1 at (%2, %3) is #%4, not #%5")
                      .arg(QString::fromLatin1(sample.what))
                      .arg(sample.at.x())
                      .arg(sample.at.y())
                      .arg(pixel, 8, 16, QLatin1Char('0'))
                      .arg(sample.colour, 8, 16, QLatin1Char('0'));
}

} // namespace

void IndicatorTest::pictures_data() {
    QTest::addColumn<Lamp>("lamp");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    for (const LampColours& colours : kLamps) {
        for (const Sample& sample : samplesOf(colours)) {
            QTest::addRow("%s %s", colours.name, sample.what)
                << colours.lamp << sample.at << sample.colour;
        }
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
    for (const LampColours& colours : kLamps) {
        QTest::newRow(colours.name) << QString::fromLatin1(colours.image) << colours.lamp;
    }
}

void IndicatorTest::lamps() {
    QFETCH(QString, name);
    QFETCH(Lamp, lamp);
    const auto* image = window_.findChild<QLabel*>(name);
    QVERIFY(image != nullptr);
    QCOMPARE(image->toolTip(), QStringLiteral("数据采集通讯状态指示"));
    QVERIFY(image->hasScaledContents());
    // The picture the label scales to its size.
    const QImage shown = image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(16, 16));
    QStringList differences;
    for (const Sample& sample : samplesOf(coloursOf(lamp))) {
        if (const QString difference = differenceAt(shown, sample); !difference.isEmpty()) {
            differences << difference;
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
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
    QCOMPARE(QColor(seen.pixel(31, 9)), QColor(coloursOf(lamp).fill));
}

QTEST_MAIN(IndicatorTest)
#include "tst_ui_indicator.moc"
