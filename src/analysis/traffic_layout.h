#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kt::traffic {

// A column's width with room for its longest text, and the least it may be narrowed to, its
// text then cut with an ellipsis; the same for a column that is never narrowed.
struct ColumnSpan {
    int natural = 0;
    int least = 0;
};

// The columns' widths in `available` pixels. When they fit, each has its natural width and
// column `widening` takes the room left over. When not, every column that may be narrowed gives
// up the same share of what it could give up, down to its least width; beyond that the widths
// are the least ones and the table scrolls sideways.
std::vector<int> fitColumns(const std::vector<ColumnSpan>& columns, int available, int widening);

// `parts` in lines no wider than `width`, joined by `separator` within a line: each part whole,
// each line with as many as fit, one part alone when it is wider than `width`. A line is as wide
// as its parts and separators are as `widthOf` measures each.
QStringList packLines(const QStringList& parts, const QString& separator, double width,
                      const std::function<double(const QString&)>& widthOf);

} // namespace kt::traffic
