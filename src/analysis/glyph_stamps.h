#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>

class QPainter;

namespace kt {

// Lays a line of text as pictures of its characters, each drawn once per font and colour and
// kept. The traffic log's cells are hex bytes, times, numbers and a few Chinese words: texts
// that need no shaping, from a few dozen characters. Laying each new text out and blending its
// glyphs was most of what following the log cost; laying pictures is a few copies.
// Characters stand side by side by their advances, without kerning.
class GlyphStamps {
public:
    // Whether `text` is made of characters that stand alone: none that joins, combines or
    // needs a surrogate pair. Other texts are drawn as text.
    static bool canStamp(const QString& text);

    qreal width(const QFont& font, const QString& text);
    qreal lineHeight(const QFont& font);
    // Draws `text` with the top of its line at `topLeft`.
    void draw(QPainter& painter, const QFont& font, const QPointF& topLeft, const QString& text,
              const QColor& color);

private:
    struct Stamp {
        QImage picture; // empty for a blank
        QPoint offset;  // of the picture's corner from the pen at the top of the line
    };
    void useFont(const QFont& font, qreal ratio);
    qreal advance(QChar character);
    const Stamp& stamp(QChar character, QRgb color);

    QFont font_;
    qreal ratio_ = 0;
    QHash<char16_t, qreal> advances_;
    QHash<quint64, Stamp> stamps_;
};

} // namespace kt
