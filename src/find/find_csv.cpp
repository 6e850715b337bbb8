#include "find_csv.h"

#include <QCoreApplication>
#include <QStringList>

namespace kt::find {

namespace {

QString field(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString row(const QStringList& fields) {
    QStringList quoted;
    for (const QString& text : fields) {
        quoted << field(text);
    }
    return quoted.join(u',') + QStringLiteral("\r\n");
}

} // namespace

QString findsCsv(const std::vector<Found>& finds) {
    QString csv = row({QCoreApplication::translate("kt::find", "地址"),
                       QCoreApplication::translate("kt::find", "波特率"),
                       QCoreApplication::translate("kt::find", "设备信息"),
                       QCoreApplication::translate("kt::find", "应答")});
    for (const Found& find : finds) {
        csv += row({QString::number(find.station), QString::number(find.baud), find.deviceInfo,
                    answerText(find)});
    }
    return csv;
}

} // namespace kt::find
