/*
 * Splits a comma-separated list into a map from station to serial number, refusing the whole list
 * at its first bad entry.
 */
#include "calibration/instrument_serials.h"

#include "find/find_plan.h"

#include <QStringList>

namespace kt::calibration {

std::optional<std::map<int, QString>> parseSerials(const QString& text) {
    std::map<int, QString> serials;
    for (const QString& entry : text.split(u',')) {
        const qsizetype equals = entry.indexOf(u'=');
        bool ok = false;
        const int station = entry.left(equals).trimmed().toInt(&ok);
        const QString serial = entry.mid(equals + 1).trimmed();
        // emplace comes last, so only checked entries reach the map; its false result refuses a
        // repeated station.
        if (equals < 0 || !ok || station < find::kAllStations.first ||
            station > find::kAllStations.last || serial.isEmpty() ||
            !serials.emplace(station, serial).second) {
            return std::nullopt;
        }
    }
    return serials;
}

} // namespace kt::calibration
