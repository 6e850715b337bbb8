#pragma once

#include <QString>

#include <map>
#include <optional>

namespace kt::calibration {

// "STATION=SERIAL,...": each station within 1-247 once, each serial number not empty; none
// when the text is not such a list.
std::optional<std::map<int, QString>> parseSerials(const QString& text);

} // namespace kt::calibration
