#pragma once

// The reference standard as a file that travels with it: a UTF-8 text of `key = value` lines
// (name, serial, certificate, due as YYYY-MM-DD, uncertainty as T,H,L,M expanded, k), which
// --standard reads and the calibration tab saves and loads. Blank lines and lines beginning
// with '#' say nothing; a key not named here is an error, so that a typing slip is seen.

#include "calibration/calibration_run.h"

#include <QString>

#include <variant>

namespace kt::calibration {

// The standard the text describes, past due when its due date is before `today`, or what is
// wrong with the text (naming its line).
std::variant<ReferenceStandard, QString> parseStandardText(const QString& text, const QDate& today);

// The text parseStandardText reads back as `standard`.
QString standardText(const ReferenceStandard& standard);

// The same from and to a file; the error names the file when it cannot be read or written.
std::variant<ReferenceStandard, QString> readStandardFile(const QString& path, const QDate& today);
std::optional<QString> writeStandardFile(const QString& path, const ReferenceStandard& standard);

} // namespace kt::calibration
