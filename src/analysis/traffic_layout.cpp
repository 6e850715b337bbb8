/*
 * Works out table column widths and the line breaks of joined texts by arithmetic alone, with the
 * widths or the measuring function passed in and no state kept between calls.
 */
#include "traffic_layout.h"

#include <algorithm>

namespace kt::traffic {

std::vector<int> fitColumns(const std::vector<ColumnSpan>& columns, int available, int widening) {
    std::vector<int> widths;
    widths.reserve(columns.size());
    int natural = 0;
    int spare = 0; // what the narrowable columns could give up together
    for (const ColumnSpan& column : columns) {
        widths.push_back(column.natural);
        natural += column.natural;
        spare += column.natural - column.least;
    }
    const int excess = natural - available;
    if (excess <= 0) {
        // excess is zero or negative here, so subtracting it widens: natural 240 in 300 gives -60,
        // and the column gains 60. A `widening` out of range leaves the room unused.
        if (widening >= 0 && widening < static_cast<int>(widths.size())) {
            widths[static_cast<std::size_t>(widening)] -= excess;
        }
        return widths;
    }
    if (excess >= spare) {
        std::transform(columns.begin(), columns.end(), widths.begin(),
                       [](const ColumnSpan& column) { return column.least; });
        return widths;
    }
    // Each column's share rounded down; the pixels rounding leaves come from the widening
    // column first, then from the next ones that still have room.
    int given = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Here 0 < excess < spare, so the division is defined and no column falls below its least.
        // Natural/least 100/50, 60/40 and 80/80 in 200 pixels: excess 40, spare 70, shares 28, 11
        // and 0. The missing pixel comes from column 0 when it is the widening one: 71, 49, 80.
        const int giving = (columns[i].natural - columns[i].least) * excess / spare;
        widths[i] -= giving;
        given += giving;
    }
    const std::size_t count = columns.size();
    const std::size_t first = widening >= 0 ? static_cast<std::size_t>(widening) % count : 0;
    // One round is enough, as the room left in all columns together is at least what is still to
    // be given.
    for (std::size_t k = 0; given < excess && k < count; ++k) {
        const std::size_t i = (first + k) % count;
        const int giving = std::min(excess - given, widths[i] - columns[i].least);
        widths[i] -= giving;
        given += giving;
    }
    return widths;
}

QStringList packLines(const QStringList& parts, const QString& separator, double width,
                      const std::function<double(const QString&)>& widthOf) {
    const double separatorWidth = widthOf(separator);
    QStringList lines;
    QString line;
    double lineWidth = 0;
    for (const QString& part : parts) {
        const double partWidth = widthOf(part);
        // The separator counts only between two parts: with width 100 and a separator of 10, parts
        // of 40 and 45 share a line (95), and a further 30 (135) starts the next.
        if (!line.isEmpty() && lineWidth + separatorWidth + partWidth <= width) {
            line += separator + part;
            lineWidth += separatorWidth + partWidth;
        } else {
            if (!line.isEmpty()) {
                lines << line;
            }
            line = part;
            lineWidth = partWidth;
        }
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

} // namespace kt::traffic
