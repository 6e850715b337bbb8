#include "readings_csv.h"

#include "core/csv_text.h"
#include "operations/register_table.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace kt::trend {

QByteArray readingsCsv(const std::vector<const StationReadings*>& stations, TimeSpan span,
                       const std::vector<int>& rows) {
    const bool named = stations.size() > 1;
    QString text = QStringLiteral("\uFEFF") + QCoreApplication::translate("kt::trend", "时间");
    if (named) {
        text += QLatin1Char(',') + QCoreApplication::translate("kt::trend", "站号");
    }
    for (const int row : rows) {
        const QString unit = registerUnit(row);
        text += QLatin1Char(',') +
                csvField(unit.isEmpty() ? registerLabel(row)
                                        : QStringLiteral("%1 (%2)").arg(registerLabel(row), unit));
    }
    text +=
        QLatin1Char(',') + QCoreApplication::translate("kt::trend", "读取") + QLatin1String("\r\n");
    LocalOffsets offsets;
    for (const StationReadings* station : stations) {
        const SeriesStore& store = station->store;
        const std::size_t end = store.firstAtOrAfter(span.to);
        for (std::size_t index = store.firstAtOrAfter(span.from); index < end; ++index) {
            text += isoTime(store.timeAt(index), offsets.at(store.timeAt(index)));
            if (named) {
                text += QLatin1Char(',') + QString::number(station->station);
            }
            for (const int row : rows) {
                const float value = store.valueAt(row, index);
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
