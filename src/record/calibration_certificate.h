#pragma once

#include "record/calibration_store.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace kt::record {

// The calibration certificate of one instrument on A4 pages of `device`: the report number,
// the instrument's identity, the reference and its standard (said plainly when past due), the
// times with their UTC offset, operator, port, baud and station, the readings as found and as
// left against their tolerances, the corrections written, the decision rule, the overall
// verdict and the signature lines, which never leave the last table for a page of their own;
// a header with the report number and "第 x 页 / 共 y 页" on every page.
void renderCertificate(const CalibrationRecord& record, QPagedPaintDevice& device);

// Writes the certificate as a PDF file; false when the file cannot be written.
bool writeCertificatePdf(const CalibrationRecord& record, const QString& path);

// "<report number>.pdf".
QString certificateFileName(const QString& reportNumber);
// Where in `folder` the certificate of `reportNumber` goes without overwriting one printed
// before: "<report number>.pdf", else the first free "<report number>-副本-<n>.pdf" from 2.
QString freeCertificatePath(const QString& folder, const QString& reportNumber);

// The certificates of the calibrations with these report numbers, as the record keeps them
// (the same as a reprint), into `folder` (made if missing), one file each named from its
// report number (a second print of a number beside the first, freeCertificatePath): the files
// written, or none with `error` saying which could not be.
std::optional<QStringList> writeCertificates(const QSqlDatabase& database,
                                             const std::vector<QString>& reportNumbers,
                                             const QString& folder, QString* error);

} // namespace kt::record
