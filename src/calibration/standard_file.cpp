/*
 * Converts a reference standard to and from lines of text, and moves that text to and from disk.
 * Reading runs from readStandardFile through parseStandardText to take, which fills one field per
 * line; the first line refused ends the parse. Writing goes through standardText with the same key
 * constants, so both directions must change together.
 */
#include "calibration/standard_file.h"

#include "calibration/per_quantity_text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace kt::calibration {

namespace {

const QString kName = QStringLiteral("name");
const QString kSerial = QStringLiteral("serial");
const QString kCertificate = QStringLiteral("certificate");
const QString kDue = QStringLiteral("due");
const QString kUncertainty = QStringLiteral("uncertainty");
const QString kCoverage = QStringLiteral("k");

// The value of one key into `standard`; false when it is not a value that key takes.
bool take(const QString& key, const QString& value, ReferenceStandard* standard) {
    if (key == kName) {
        standard->name = value;
    } else if (key == kSerial) {
        standard->serialNumber = value;
    } else if (key == kCertificate) {
        standard->certificateNumber = value;
    } else if (key == kDue) {
        // A refused value may already be in the field; parseStandardText then drops the whole
        // standard. An empty date is accepted as not entered.
        standard->dueDate = QDate::fromString(value, Qt::ISODate);
        return standard->dueDate.isValid() || value.isEmpty();
    } else if (key == kUncertainty) {
        standard->uncertainty = parsePerQuantity(value, 0.0);
        return standard->uncertainty.has_value() || value.isEmpty();
    } else if (key == kCoverage) {
        // Unlike the date and the uncertainty, k has no empty form: the budget divides by it, so
        // it must be finite and above zero.
        bool ok = false;
        standard->coverageFactor = value.toDouble(&ok);
        return ok && std::isfinite(standard->coverageFactor) && standard->coverageFactor > 0.0;
    } else {
        return false;
    }
    return true;
}

} // namespace

std::variant<ReferenceStandard, QString> parseStandardText(const QString& text,
                                                           const QDate& today) {
    ReferenceStandard standard;
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        // The first '=' splits the line, so a value may hold more of them. A line without one is
        // refused before take sees it; a repeated key overwrites the earlier value.
        if (equals < 0 || !take(key, line.mid(equals + 1).trimmed(), &standard)) {
            // The number counts from 1 and includes skipped lines. The line's own text goes in
            // last, so a "%1" within it is not filled in.
            return QStringLiteral("line %1 is not one of name, serial, certificate, due "
                                  "(YYYY-MM-DD), uncertainty (T,H,L,M), k = value: '%2'")
                .arg(index + 1)
                .arg(line);
        }
    }
    // Depends on the day of reading, so it is derived here and is not a key of the file.
    standard.pastDue = standard.dueDate.isValid() && standard.dueDate < today;
    return standard;
}

QString standardText(const ReferenceStandard& standard) {
    QStringList lines{
        kName + QStringLiteral(" = ") + standard.name,
        kSerial + QStringLiteral(" = ") + standard.serialNumber,
        kCertificate + QStringLiteral(" = ") + standard.certificateNumber,
        kDue + QStringLiteral(" = ") + standard.dueDate.toString(Qt::ISODate),
        kUncertainty + QStringLiteral(" = ") +
            (standard.uncertainty ? perQuantityText(*standard.uncertainty) : QString()),
        kCoverage + QStringLiteral(" = ") + QString::number(standard.coverageFactor)};
    return lines.join(u'\n') + u'\n';
}

std::variant<ReferenceStandard, QString> readStandardFile(const QString& path, const QDate& today) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read the standard %1: %2").arg(path, file.errorString());
    }
    auto parsed = parseStandardText(QString::fromUtf8(file.readAll()), today);
    if (const auto* why = std::get_if<QString>(&parsed)) {
        return QStringLiteral("the standard %1: %2").arg(path, *why);
    }
    return parsed;
}

std::optional<QString> writeStandardFile(const QString& path, const ReferenceStandard& standard) {
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure before
    // that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(standardText(standard).toUtf8()) < 0 ||
        !file.commit()) {
        return QStringLiteral("cannot write the standard %1: %2").arg(path, file.errorString());
    }
    return std::nullopt;
}

} // namespace kt::calibration
