#pragma once

#include "record/record_queries.h"

#include <QString>

class QPagedPaintDevice;

namespace kt::record {

// The commissioning report of one instrument in one session, as rich text: the tool's
// version, the date and time with its offset, operator, port and baud rate, station, device
// information, the as-found and as-left table with units, each write with its confirmation,
// and room for signatures.
QString reportHtml(const SessionRecord& session);

// The report laid out on A4 pages of `device` (a PDF writer or a printer) in the window's
// Chinese font, which a PDF then carries embedded.
void renderReport(const SessionRecord& session, QPagedPaintDevice& device);

// Writes the report as a PDF file; false when the file cannot be written.
bool writeReportPdf(const SessionRecord& session, const QString& path);

} // namespace kt::record
