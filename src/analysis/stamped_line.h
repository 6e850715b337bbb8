#pragma once

#include "analysis/glyph_stamps.h"

#include <QWidget>

namespace kt {

// One line of text, left-aligned, laid with kept character pictures. For a text that changes
// with every batch of rows (the traffic log's counts): it neither lays the text out anew nor,
// as its size never follows its text, has the layout around it done again.
class StampedLine : public QWidget {
public:
    explicit StampedLine(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    GlyphStamps stamps_;
};

} // namespace kt
