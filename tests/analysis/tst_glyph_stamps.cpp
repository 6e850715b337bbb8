// Texts laid as character pictures stand where, and as wide as, the same texts drawn as text.
#include "analysis/glyph_stamps.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Ink cut off at the edge would be cut alike in both images and hide a difference, so the canvas
// must be wide enough for the longest row.
constexpr QSize kCanvas(700, 40);
constexpr QPointF kAt(10.0, 8.0);

QImage blank() {
    QImage image(kCanvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding every pixel that is not white.
QRect ink(const QImage& image) {
    // A null rectangle united with a pixel becomes that pixel, and an image left white gives back
    // the null one, which counts as empty.
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

} // namespace

class TestGlyphStamps : public QObject {
    Q_OBJECT

private slots:
    void standsWhereTheTextStands_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("request") << QStringLiteral("01 03 00 00 00 0A C5 CD");
        QTest::newRow("time") << QStringLiteral("17:55:01.123");
        QTest::newRow("round trip") << QStringLiteral("24.7");
        QTest::newRow("outcome") << QStringLiteral("异常应答 02 非法数据地址");
        QTest::newRow("counts") << QStringLiteral("共 12 条   正常 11   无应答 1");
    }
    // Draws the text once with QPainter and once through the stamps, from the same top left corner
    // in the same font, then compares the two ink rectangles edge by edge.
    void standsWhereTheTextStands() {
        QFETCH(QString, text);
        const QFont font;
        kt::GlyphStamps stamps;
        QImage drawn = blank();
        {
            QPainter painter(&drawn);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // drawText takes the baseline, while kAt is the top of the line as the stamps take it,
            // so the font's ascent is added to y.
            painter.drawText(kAt + QPointF(0, QFontMetricsF(font).ascent()), text);
        }
        QImage stamped = blank();
        {
            QPainter painter(&stamped);
            stamps.draw(painter, font, kAt, text, Qt::black);
            // Drawn twice: the kept pictures are laid as the first ones were.
            stamps.draw(painter, font, kAt, text, Qt::black);
        }
        // Two blank images would have equal rectangles and pass, so the reference must hold ink
        // first.
        QVERIFY(!ink(drawn).isEmpty());
        const QRect expected = ink(drawn);
        const QRect laid = ink(stamped);
        // Used as four distances, not as margins: ink from x 11 to 200 against 12 to 200 gives 1
        // on the left and 0 on the right, which still passes.
        const QMargins apart(
            std::abs(laid.left() - expected.left()), std::abs(laid.top() - expected.top()),
            std::abs(laid.right() - expected.right()), std::abs(laid.bottom() - expected.bottom()));
        QVERIFY2(
            apart.left() <= 1 && apart.top() <= 1 && apart.right() <= 1 && apart.bottom() <= 1,
            qPrintable(QStringLiteral("ink of the text %1,%2 %3x%4, of the pictures %5,%6 %7x%8")
                           .arg(expected.x())
                           .arg(expected.y())
                           .arg(expected.width())
                           .arg(expected.height())
                           .arg(laid.x())
                           .arg(laid.y())
                           .arg(laid.width())
                           .arg(laid.height())));
        // Ink leaves out the blank before and after the characters, so the advance, which places
        // whatever follows the text, is compared separately.
        QVERIFY(std::abs(stamps.width(font, text) - QFontMetricsF(font).horizontalAdvance(text)) <
                1.0);
    }

    void aCharacterThatJoinsOrCombinesIsLeftToTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("hex and Chinese") << QStringLiteral("01 83 02 异常应答") << true;
        // Two code units that show as one accented letter; laid one by one, the accent would not
        // join its base.
        QTest::newRow("combining accent") << QStringLiteral("e\u0301") << false;
        QTest::newRow("zero-width joiner") << QStringLiteral("a\u200Db") << false;
        QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600") << false;
    }
    void aCharacterThatJoinsOrCombinesIsLeftToTheText() {
        QFETCH(QString, text);
        QFETCH(bool, stamped);
        QCOMPARE(kt::GlyphStamps::canStamp(text), stamped);
    }
};

// Fonts and painting need a QGuiApplication at least, which this main makes.
QTEST_MAIN(TestGlyphStamps)
#include "tst_glyph_stamps.moc"
