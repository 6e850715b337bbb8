/*
 * Writes the record to CSV, either its parameter writes or its register readings. Both exports
 * send their lines through one small file wrapper, which reports a failure at the end instead of
 * at each line. The writes arrive already grouped by session from the query code, while the
 * readings are streamed from the database and matched with visit data loaded beforehand. Success
 * is an empty text, so a caller tests the result for emptiness, and a file may be left half
 * written when a text comes back.
 */
#include "record/record_export.h"

#include "core/csv_text.h"
#include "operations/register_table.h"
#include "record/record_queries.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <map>

namespace kt::record {

namespace {

// QT_TRANSLATE_NOOP at the callers only marks the text for the translation tools; the lookup
// happens here, so the context has to be the same "kt::record" in both places.
QString translated(const char* text) {
    return QCoreApplication::translate("kt::record", text);
}

// Opening replaces what the file held. line() drops the result of its write, so a caller has to
// end with finish() to learn of a failure.
class CsvFile {
public:
    explicit CsvFile(const QString& path) : file_(path) {
        if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // UTF-8's byte-order mark; without it some spreadsheet programs read the file in the
            // system's code page.
            file_.write("\xEF\xBB\xBF");
        }
    }
    void line(const QStringList& fields) { file_.write(csvRow(fields).toUtf8()); }
    // Empty, or why the file could not be written.
    QString finish() {
        // When opening failed, the file still holds the reason, so the exports call finish() for
        // the message in that case too.
        if (!file_.isOpen()) {
            return translated(QT_TRANSLATE_NOOP("kt::record", "不能写入 %1：%2"))
                .arg(file_.fileName(), file_.errorString());
        }
        // Lines may still sit in QFile's buffer, and a full disk can show up only when they are
        // flushed.
        if (!file_.flush() || file_.error() != QFileDevice::NoError) {
            return translated(QT_TRANSLATE_NOOP("kt::record", "不能写入 %1：%2"))
                .arg(file_.fileName(), file_.errorString());
        }
        file_.close();
        return {};
    }
    bool open() const { return file_.isOpen(); }

private:
    QFile file_;
};

QString readError(const QSqlQuery& query) {
    return translated(QT_TRANSLATE_NOOP("kt::record", "不能读取调试记录：%1"))
        .arg(query.lastError().text());
}

} // namespace

// The header line is written before the sessions are read, so a record with no matching write
// still gives a file with its column names.
QString exportWrites(const QSqlDatabase& database, const QString& file, qint64 since) {
    CsvFile csv(file);
    if (!csv.open()) {
        return csv.finish();
    }
    csv.line({QStringLiteral("time"), QStringLiteral("operator"), QStringLiteral("port"),
              QStringLiteral("station"), QStringLiteral("device_info"), QStringLiteral("parameter"),
              QStringLiteral("as_found"), QStringLiteral("typed"), QStringLiteral("sent"),
              QStringLiteral("as_left"), QStringLiteral("confirmed"),
              QStringLiteral("serial_number")});
    for (const SessionRecord& session : sessionsWithWrites(database, since)) {
        for (const WriteEntry& write : session.writes) {
            // Tested for each write, because a session can run across `since` and hold writes on
            // both sides of it.
            if (write.at < since) {
                continue;
            }
            // A write counts its parameter from the first parameter row, while labels and as-found
            // values go by register row.
            const int row = protocol::kFirstParameterRow + write.parameter;
            csv.line({session.timeText(write.at), session.operatorName,
                      QStringLiteral("COM%1").arg(session.com), QString::number(session.station),
                      session.deviceInfo, registerFileLabel(row),
                      session.asFound ? session.asFound->text(row) : QString(), write.typedText,
                      QString::number(write.sent), session.asLeftOf(write),
                      confirmedToken(write.confirmed), session.serialNumber});
        }
    }
    return csv.finish();
}

// The visits are read before the file is opened, so a failure there leaves an existing file
// untouched.
QString exportReadings(const QSqlDatabase& database, const QString& file, qint64 since) {
    // What the readings of one visit share, held once instead of being looked up again for each
    // reading.
    struct VisitColumns {
        QString station;
        QString deviceInfo;
        int utcOffset = 0;
        QString serialNumber;
    };
    std::map<qint64, VisitColumns> visits;
    QSqlQuery visitQuery(database);
    // The device text is the last non-empty one read during the visit, else the instrument's, else
    // empty.
    if (!visitQuery.exec(
            QStringLiteral(
                "SELECT v.id, v.station, s.utc_offset, coalesce((SELECT text FROM device_info d"
                " WHERE d.visit_id = v.id AND d.text <> '' ORDER BY d.exchange_id DESC LIMIT 1),"
                " i.device_info, ''), %1 FROM visit v JOIN session s ON s.id = v.session_id"
                " JOIN instrument i ON i.id = v.instrument_id")
                .arg(serialOfEntry(QStringLiteral("i"))))) {
        return readError(visitQuery);
    }
    while (visitQuery.next()) {
        // The fields follow the struct's order, not the query's: the offset is column 2 but comes
        // third, after the device text in column 3.
        visits[visitQuery.value(0).toLongLong()] = {
            visitQuery.value(1).toString(), visitQuery.value(3).toString(),
            visitQuery.value(2).toInt(), visitQuery.value(4).toString()};
    }
    CsvFile csv(file);
    if (!csv.open()) {
        return csv.finish();
    }
    QStringList header{QStringLiteral("time"), QStringLiteral("station"),
                       QStringLiteral("device_info")};
    // One column per register, in the same order as the loop that fills the rows below; the two
    // have to stay alike.
    for (int row = 0; row < protocol::kRegisterCount; ++row) {
        header.append(registerFileColumn(row));
    }
    header.append(QStringLiteral("serial_number"));
    csv.line(header);
    QSqlQuery readings(database);
    // Rows are read once and in order, so the driver need not keep those already passed in memory.
    readings.setForwardOnly(true);
    readings.prepare(
        QStringLiteral("SELECT e.visit_id, e.at, r.raw, r.start_register FROM reading r"
                       " JOIN exchange e ON e.id = r.exchange_id WHERE e.at >= ? ORDER BY e.id"));
    readings.addBindValue(since);
    if (!readings.exec()) {
        return readError(readings);
    }
    while (readings.next()) {
        const VisitColumns& visit = visits[readings.value(0).toLongLong()];
        const QByteArray raw = readings.value(2).toByteArray();
        // The time is shown with the UTC offset stored for the session, not with that of the
        // computer doing the export.
        QStringList fields{QDateTime::fromMSecsSinceEpoch(readings.value(1).toLongLong(),
                                                          QTimeZone(visit.utcOffset))
                               .toString(Qt::ISODateWithMs),
                           visit.station, visit.deviceInfo};
        // Each value under its own register: a read from register 2 starts in its third column.
        const int start = readings.value(3).toInt();
        // With start 2 and 6 bytes, row 1 gives -2 and stays empty, row 2 gives bytes 0 and 1, row
        // 4 bytes 4 and 5, and row 5 would need byte 7 and stays empty.
        for (int row = 0; row < protocol::kRegisterCount; ++row) {
            const int at = 2 * (row - start);
            // The high byte comes first: 0x01 0x2C is 300. The quint8 casts keep a byte of 0x80 or
            // more from turning negative where char is signed, which would spoil the high byte.
            fields.append(at >= 0 && at + 1 < raw.size()
                              ? registerText(row, static_cast<std::uint16_t>(
                                                      static_cast<quint8>(raw[at]) << 8 |
                                                      static_cast<quint8>(raw[at + 1])))
                              : QString());
        }
        fields.append(visit.serialNumber);
        csv.line(fields);
    }
    return csv.finish();
}

} // namespace kt::record
