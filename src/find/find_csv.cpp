#include "find_csv.h"

#include "core/csv_text.h"

#include <QStringList>

namespace kt::find {

QString findsCsv(const std::vector<Found>& finds) {
    // The columns' names are the same in every language: scripts read the file by them. The
    // answer is said in the operator's language, as in the tab.
    QString csv = csvRow({QStringLiteral("地址"), QStringLiteral("波特率"),
                          QStringLiteral("设备信息"), QStringLiteral("应答")});
    for (const Found& find : finds) {
        csv += csvRow({QString::number(find.station), QString::number(find.baud), find.deviceInfo,
                       answerText(find)});
    }
    return csv;
}

} // namespace kt::find
