#pragma once

#include "record/calibration_store.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace kt::record {

// The certificate first issued, or a copy of it printed again from the record: the same
// document, marked "副本" with the original date of issue.
enum class CertificateCopy { Original, Reprint };

// The calibration certificate of one instrument on A4 pages of `device`: the laboratory, the
// report number (and the one an amended certificate replaces), the customer, the instrument's
// serial number, model and firmware, its condition when received, where and when it was
// calibrated and the date of issue, the method and the environment, the reference and its
// standard with the traceability of the results (said in red when they are not traceable),
// the times with their UTC offset, operator, port, baud and station, the readings as found and
// as left against their tolerances with their expanded uncertainties, the decision rule with
// its guard band and risk, the annex of uncertainty budgets, the corrections written, the
// conclusion (none of conformity when not traceable), the two fixed statements and the
// signature lines with the names entered, which never leave the last table for a page of their
// own; a header with the report number and "第 x 页 / 共 y 页" on every page.
void renderCertificate(const CalibrationRecord& record, QPagedPaintDevice& device,
                       CertificateCopy copy = CertificateCopy::Original);

// Writes the certificate as a PDF file; false when the file cannot be written.
bool writeCertificatePdf(const CalibrationRecord& record, const QString& path,
                         CertificateCopy copy = CertificateCopy::Original);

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
