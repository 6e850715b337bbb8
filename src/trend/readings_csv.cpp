#include "readings_csv.h"

#include "operations/register_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace kt::trend {

namespace {

// A field in quotes when it holds a separator, a quote or a line break.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The local time with its offset spelt out, also where it is 0 (Qt writes "Z" there).
QString isoTime(TimeMs at) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(at);
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const int shown = std::abs(offsetMinutes);
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           (offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(shown / 60, 2, 10, QLatin1Char('0'))
               .arg(shown % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QByteArray readingsCsv(const SeriesStore& store, TimeSpan span, const std::vector<int>& rows) {
    QString text = QStringLiteral("\uFEFF") + QCoreApplication::translate("kt::trend", "时间");
    for (const int row : rows) {
        const QString unit = registerUnit(row);
        text += QLatin1Char(',') +
                csvField(unit.isEmpty() ? registerLabel(row)
                                        : QStringLiteral("%1 (%2)").arg(registerLabel(row), unit));
    }
    text +=
        QLatin1Char(',') + QCoreApplication::translate("kt::trend", "读取") + QLatin1String("\r\n");
    const std::size_t end = store.firstAtOrAfter(span.to);
    for (std::size_t index = store.firstAtOrAfter(span.from); index < end; ++index) {
        text += isoTime(store.timeAt(index));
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
