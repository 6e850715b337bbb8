#include "find_csv.h"

#include "core/csv_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace kt::find {

QString findsCsv(const std::vector<Found>& finds) {
    QString csv = csvRow({QCoreApplication::translate("kt::find", "地址"),
                          QCoreApplication::translate("kt::find", "波特率"),
                          QCoreApplication::translate("kt::find", "设备信息"),
                          QCoreApplication::translate("kt::find", "应答")});
    for (const Found& find : finds) {
        csv += csvRow({QString::number(find.station), QString::number(find.baud), find.deviceInfo,
                       answerText(find)});
    }
    return csv;
}

} // namespace kt::find
