/*
 * Forms the text of report numbers and finds how far a file has counted. reportPrefix chooses what
 * stands before the digits from the bench's identity, reportNumber appends the padded sequence,
 * and lastSequence reads back the highest sequence stored under exactly that prefix.
 */
#include "record/report_numbers.h"

#include "record/bench_identity.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kt::record {

std::optional<QString> reportPrefix(QSqlDatabase& database, int year, QString* error) {
    const QString start = QStringLiteral("KT-%1-").arg(year);
    const auto bench = benchIdentity(database, error);
    if (!bench) {
        return std::nullopt;
    }
    if (!bench->shared) {
        return start;
    }
    if (bench->code) {
        return start + QStringLiteral("B%1-").arg(*bench->code);
    }
    // The RFC 4122 form is the UUID's 16 raw bytes, so the hex has 32 digits and none of the
    // braces or dashes that would break up the number.
    return start + u'U' + QString::fromLatin1(bench->uuid.toRfc4122().toHex().toUpper()) + u'-';
}

QString reportNumber(const QString& prefix, int sequence) {
    // Six digits are a minimum width: 42 gives "000042", while 1234567 keeps its seven digits.
    return prefix + QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0'));
}

std::optional<int> lastSequence(QSqlDatabase& database, const QString& prefix, QString* error) {
    // The sequence is the rest of the number: a prefix that is the start of a longer one
    // ("KT-2027-" of "KT-2027-B3-") finds no digits there.
    QSqlQuery last(database);
    // SQLite's substr counts from 1, so after the 8 characters of "KT-2027-" the digits begin at
    // 9. The cast makes max compare numbers instead of text, which would put "999999" above
    // "1000000".
    last.prepare(QStringLiteral(
        "SELECT coalesce(max(CAST(substr(report_number, ?) AS INTEGER)), 0) FROM calibration"
        " WHERE substr(report_number, 1, ?) = ? AND substr(report_number, ?) NOT GLOB '*[^0-9]*'"));
    last.addBindValue(qint64{prefix.size() + 1});
    last.addBindValue(qint64{prefix.size()});
    last.addBindValue(prefix);
    last.addBindValue(qint64{prefix.size() + 1});
    if (!last.exec() || !last.next()) {
        *error = last.lastError().text();
        return std::nullopt;
    }
    return last.value(0).toInt();
}

} // namespace kt::record
