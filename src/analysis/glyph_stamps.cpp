/*
 * Draws single-line text by blitting cached images of its characters, and measures it from cached
 * advances. Every entry point first calls useFont(), which empties both caches when the font or
 * the pixel ratio differs from the last call, so everything kept belongs to one font and one
 * ratio. draw() then walks the text, fetching each picture from stamp() and moving the pen by
 * advance(), the same advances that width() sums.
 */
#include "glyph_stamps.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace kt {

namespace {

// Far more than the characters of the log's texts in two colours; a bound all the same.
constexpr qsizetype kMostStampsKept = 4000;
// Room around a character's ink for the shading of its edges.
constexpr int kInkMargin = 1;

} // namespace

bool GlyphStamps::canStamp(const QString& text) {
    for (const QChar character : text) {
        if (character.isSurrogate() || character.isMark() ||
            character.category() == QChar::Other_Format) {
            return false;
        }
    }
    return true;
}

void GlyphStamps::useFont(const QFont& font, qreal ratio) {
    if (font == font_ && ratio == ratio_) {
        return;
    }
    font_ = font;
    ratio_ = ratio;
    advances_.clear();
    stamps_.clear();
}

qreal GlyphStamps::advance(QChar character) {
    auto found = advances_.constFind(character.unicode());
    if (found == advances_.cend()) {
        found = advances_.insert(character.unicode(),
                                 QFontMetricsF(font_).horizontalAdvance(QString(character)));
    }
    return *found;
}

qreal GlyphStamps::width(const QFont& font, const QString& text) {
    // Measuring has no paint device to ask, so it keeps the ratio of the last drawing, or 1 before
    // any; passing another would throw the stamps away.
    useFont(font, ratio_ == 0 ? 1 : ratio_);
    qreal total = 0;
    for (const QChar character : text) {
        total += advance(character);
    }
    return total;
}

qreal GlyphStamps::lineHeight(const QFont& font) {
    useFont(font, ratio_ == 0 ? 1 : ratio_);
    return QFontMetricsF(font_).height();
}

// The reference holds only until the next call, which may clear or rehash the table; draw()
// finishes with each stamp before asking for another.
const GlyphStamps::Stamp& GlyphStamps::stamp(QChar character, QRgb color) {
    // Colour in the upper bits, UTF-16 unit in the lower 16: an "A" (0x41) in opaque black
    // (0xFF000000) gives 0xFF0000000041.
    const quint64 key = (quint64{color} << 16) | character.unicode();
    auto found = stamps_.constFind(key);
    if (found != stamps_.cend()) {
        return *found;
    }
    if (stamps_.size() >= kMostStampsKept) {
        stamps_.clear();
    }
    Stamp made;
    if (!character.isSpace()) {
        const QFontMetricsF metrics(font_);
        const QString text(character);
        // The picture holds the character's ink and its edge's shading, no more: every pixel
        // of it is blended each time it is laid.
        const QRectF ink = metrics.boundingRect(text);
        const int left = static_cast<int>(std::floor(ink.left())) - kInkMargin;
        const int right = static_cast<int>(std::ceil(ink.right())) + kInkMargin;
        // The ink's top is measured from the baseline and is negative above it; adding the ascent
        // counts from the line's top. Ascent 12 and ink top -8.5 give 3.5, floored to 3, less the
        // margin 2.
        const int top = static_cast<int>(std::floor(metrics.ascent() + ink.top())) - kInkMargin;
        const int bottom =
            static_cast<int>(std::ceil(metrics.ascent() + ink.bottom())) + kInkMargin;
        const QSize size(right - left, bottom - top);
        made.picture = QImage(size * ratio_, QImage::Format_ARGB32_Premultiplied);
        made.picture.setDevicePixelRatio(ratio_);
        made.picture.fill(Qt::transparent);
        made.offset = QPoint(left, top);
        QPainter painter(&made.picture);
        painter.setFont(font_);
        painter.setPen(QColor::fromRgba(color));
        painter.drawText(QPointF(-left, metrics.ascent() - top), text);
    }
    return *stamps_.insert(key, made);
}

void GlyphStamps::draw(QPainter& painter, const QFont& font, const QPointF& topLeft,
                       const QString& text, const QColor& color) {
    useFont(font, painter.device()->devicePixelRatioF());
    const int top = qRound(topLeft.y());
    qreal x = topLeft.x();
    // The pen stays fractional and is rounded per character, so errors don't add up: advances of
    // 7.4 put pens at 0, 7, 15 and 22.
    for (const QChar character : text) {
        const Stamp& laid = stamp(character, color.rgba());
        if (!laid.picture.isNull()) {
            painter.drawImage(QPoint(qRound(x) + laid.offset.x(), top + laid.offset.y()),
                              laid.picture);
        }
        x += advance(character);
    }
}

} // namespace kt
