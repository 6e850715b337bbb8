#pragma once

#include "find/find_result.h"

#include <QString>

#include <vector>

namespace kt::find {

// The result table as CSV: a header row, then one row per find (station, baud rate, device
// information, how it answered), fields quoted where they need it, lines ended by CRLF.
QString findsCsv(const std::vector<Found>& finds);

} // namespace kt::find
