/*
 * Writes the held reads of one or more stations as CSV text, a header line and then a line per
 * read. Each station's store gives the index range of the span, and the row numbers pick both the
 * column names and the values. The text is built as a QString and turned into UTF-8 at the end.
 */
#include "readings_csv.h"

#include "core/csv_text.h"
#include "operations/register_table.h"

#include <QString>

#include <cmath>

namespace kt::trend {

QByteArray readingsCsv(const std::vector<const StationReadings*>& stations, TimeSpan span,
                       const std::vector<int>& rows) {
    const bool named = stations.size() > 1;
    // The columns' names are the same in every language: scripts read the file by them.
    QString text = QStringLiteral("\uFEFF时间");
    if (named) {
        text += QStringLiteral(",站号");
    }
    for (const int row : rows) {
        text += QLatin1Char(',') + csvField(registerFileColumn(row));
    }
    text += QStringLiteral(",读取\r\n");
    LocalOffsets offsets;
    for (const StationReadings* station : stations) {
        const SeriesStore& store = station->store;
        // The span's end is exclusive: a read exactly at span.to is left out.
        const std::size_t end = store.firstAtOrAfter(span.to);
        for (std::size_t index = store.firstAtOrAfter(span.from); index < end; ++index) {
            text += isoTime(store.timeAt(index), offsets.at(store.timeAt(index)));
            if (named) {
                text += QLatin1Char(',') + QString::number(station->station);
            }
            for (const int row : rows) {
                const float value = store.valueAt(row, index);
                // The comma is written even when the value is missing, so that the cells stay
                // under their headers. A failed read has NaN in every row and thus gives empty
                // cells and then "failed".
                text += QLatin1Char(',');
                if (!std::isnan(value)) {
                    text += QString::number(value, 'f', registerRow(row).decimals);
                }
            }
            text += store.failedAt(index) ? QLatin1String(",failed\r\n") : QLatin1String(",ok\r\n");
        }
    }
    return text.toUtf8();
}

} // namespace kt::trend
