#include "readings_csv.h"

#include "core/csv_text.h"
#include "operations/register_table.h"

#include <QString>

#include <cmath>

namespace kt::trend {

QByteArray readingsCsv(const SeriesStore& store, TimeSpan span, const std::vector<int>& rows) {
    // The columns' names are the same in every language: scripts read the file by them.
    QString text = QStringLiteral("\uFEFF时间");
    for (const int row : rows) {
        text += QLatin1Char(',') + csvField(registerFileColumn(row));
    }
    text += QStringLiteral(",读取\r\n");
    const std::size_t end = store.firstAtOrAfter(span.to);
    LocalOffsets offsets;
    for (std::size_t index = store.firstAtOrAfter(span.from); index < end; ++index) {
        text += isoTime(store.timeAt(index), offsets.at(store.timeAt(index)));
        for (const int row : rows) {
            const float value = store.valueAt(row, index);
            text += QLatin1Char(',');
            if (!std::isnan(value)) {
                text += QString::number(value, 'f', registerRow(row).decimals);
            }
        }
        text += store.failedAt(index) ? QLatin1String(",failed\r\n") : QLatin1String(",ok\r\n");
    }
    return text.toUtf8();
}

} // namespace kt::trend
