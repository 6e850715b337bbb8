#pragma once

#include "analysis/traffic_store.h"
#include "core/csv_text.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kt::traffic {

// The traffic log's file: UTF-8 CSV after RFC 4180, one line per ended exchange.

// The header line, with its line break.
QString csvHeader();

// One exchange as a line of the file, with its line break. `utcOffsetSeconds` is the local
// time's offset at the moment of sending.
QString csvLine(const Entry& entry, int utcOffsetSeconds);

// Bytes as upper-case hex separated by blanks ("01 03 00 00 00 0A C5 CD"); empty for none.
QString hexBytes(const QByteArray& bytes);
QString hexBytes(const RequestFrame& frame);

// What the outcome and the columns do not say, in the window's language: the exception's code
// and name, the parameter and value written, the address asked for, why nothing came.
QString detail(const Entry& entry);

// What a row of a lost line says, translated: "线路中断". Its file line has the outcome
// "line-lost", this as its detail, and no station, purpose, request, reply or round trip.
QString lineLostWords();

// The register reads per hour of the session as CSV: a header line, then per hour its start
// (ISO 8601 with the local offset), its reads and each outcome's count.
QString hourCountsCsv(const std::deque<HourCounts>& hours);

} // namespace kt::traffic
