/*
 * Turns two database queries into CSV files, one line per result row. Both exports build their
 * SQL, bind the scope through bindScope and hand the query to writeCsv with a header and a
 * function that makes fields of the current row. The fields must come in the header's order, since
 * nothing compares the two. Calibrations can be read from the server or from a bench's own file,
 * while the writes query is written for the server's schema alone.
 */
#include "record/shared_export.h"

#include "core/csv_text.h"
#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

namespace kt::record {

namespace {

// The context must be the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the source text.
QString translated(const char* text) {
    return QCoreApplication::translate("kt::record", text);
}

bool onServer(const QSqlDatabase& database) {
    return database.driverName() == QLatin1String("QPSQL");
}

// The offset is in seconds east of UTC and shows in the result: 0 ms with an offset of 28800 gives
// 1970-01-01T08:00:00+08:00.
QString timeText(const QVariant& ms, const QVariant& utcOffset) {
    return QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), QTimeZone(utcOffset.toInt()))
        .toString(Qt::ISODate);
}

// Runs `query` and writes `header` and a line of each row made by `line` to `path`.
template <typename Line>
QString writeCsv(QSqlQuery& query, const QString& path, const QStringList& header, Line line) {
    // Run before the file is opened, because opening truncates it: a query that fails leaves an
    // earlier export as it was.
    if (!query.exec()) {
        return translated(QT_TRANSLATE_NOOP("kt::record", "不能读取调试记录：%1"))
            .arg(query.lastError().text());
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return translated(QT_TRANSLATE_NOOP("kt::record", "不能写入 %1：%2"))
            .arg(path, file.errorString());
    }
    // Spreadsheet programs tell UTF-8 from a local code page by this mark, which has to come first
    // in the file.
    file.write("\xEF\xBB\xBF");
    file.write(csvRow(header).toUtf8());
    while (query.next()) {
        file.write(csvRow(line(query)).toUtf8());
    }
    // Writes are buffered, so a full disk may first show at the flush.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        return translated(QT_TRANSLATE_NOOP("kt::record", "不能写入 %1：%2"))
            .arg(path, file.errorString());
    }
    return {};
}

// Fills the placeholders by position, so a query must have them in the order since, bench, bench.
// The bench is bound twice for `? = '' OR name = ?`: an empty one makes the first half true for
// every row, a name leaves the second half to decide.
void bindScope(QSqlQuery& query, const ExportScope& scope) {
    // A null text would be bound as NULL, which equals nothing.
    const QString bench = scope.bench.isEmpty() ? QStringLiteral("") : scope.bench;
    query.addBindValue(scope.since);
    query.addBindValue(bench);
    query.addBindValue(bench);
}

QString text(const QSqlQuery& query, int column) {
    return query.value(column).toString();
}

} // namespace

QString exportCalibrations(const QSqlDatabase& database, const QString& file,
                           const ExportScope& scope) {
    const bool server = onServer(database);
    // On the server each bench's ids are its own: rows join within one bench.
    const QString schema = server ? QStringLiteral("kt4400r.") : QString();
    const QString runBench = server ? QStringLiteral(" AND r.bench = c.bench") : QString();
    const QString readingBench = server ? QStringLiteral(" AND x.bench = c.bench") : QString();
    // A bench's file has no bench name to select, so the column is a blank literal there, and a
    // scope that names a bench matches none of its rows.
    const QString bench = server ? QStringLiteral("r.bench_name") : QStringLiteral("''");
    QSqlQuery query(database);
    // Has to be set before the query runs; the rows are read once, front to back, so none need be
    // kept for going back.
    query.setForwardOnly(true);
    // The joins are inner ones: a calibration with two readings gives two lines with the same run
    // data, and one without readings gives none.
    query.prepare(
        QStringLiteral(
            "SELECT c.report_number, %1, c.device_info, c.instrument_name, r.started_at,"
            " r.ended_at, r.utc_offset, r.operator, r.standard_name, r.standard_serial,"
            " r.standard_certificate, x.quantity, x.found_reference, x.found_reading,"
            " x.found_error, x.found_verdict, x.left_reference, x.left_reading, x.left_error,"
            " x.left_verdict, c.verdict FROM %2calibration c"
            " JOIN %2calibration_run r ON r.id = c.run_id%3"
            " JOIN %2calibration_reading x ON x.calibration_id = c.id%4"
            " WHERE r.started_at >= ? AND (? = '' OR %1 = ?)"
            " ORDER BY r.started_at, c.report_number, x.quantity")
            .arg(bench, schema, runBench, readingBench));
    bindScope(query, scope);
    const QStringList header{
        QStringLiteral("report_number"),    QStringLiteral("bench"),
        QStringLiteral("device_info"),      QStringLiteral("name"),
        QStringLiteral("started"),          QStringLiteral("ended"),
        QStringLiteral("operator"),         QStringLiteral("standard"),
        QStringLiteral("standard_serial"),  QStringLiteral("standard_certificate"),
        QStringLiteral("reading"),          QStringLiteral("as_found_reference"),
        QStringLiteral("as_found"),         QStringLiteral("as_found_error"),
        QStringLiteral("as_found_verdict"), QStringLiteral("as_left_reference"),
        QStringLiteral("as_left"),          QStringLiteral("as_left_error"),
        QStringLiteral("as_left_verdict"),  QStringLiteral("verdict")};
    return writeCsv(query, file, header, [](const QSqlQuery& row) {
        // Column 6, the UTC offset, gets no field of its own and only serves the times in columns
        // 4 and 5. So 21 columns make the header's 20 fields: 6 here and 14 from the loop.
        QStringList fields{text(row, 0),
                           text(row, 1),
                           text(row, 2),
                           text(row, 3),
                           timeText(row.value(4), row.value(6)),
                           timeText(row.value(5), row.value(6))};
        for (int column = 7; column <= 20; ++column) {
            fields << text(row, column);
        }
        return fields;
    });
}

QString exportSharedWrites(const QSqlDatabase& server, const QString& file,
                           const ExportScope& scope) {
    QSqlQuery query(server);
    query.setForwardOnly(true);
    // Each join compares the bench as well as the id, as ids are a bench's own. The device
    // information is the latest non-empty text read during the visit, else the instrument's, else
    // blank.
    query.prepare(QStringLiteral(
        "SELECT e.at, s.utc_offset, s.bench_name, s.operator, v.com, v.station,"
        " coalesce((SELECT d.text FROM kt4400r.device_info d WHERE d.bench = v.bench AND"
        " d.visit_id = v.id AND d.text <> '' ORDER BY d.exchange_id DESC LIMIT 1),"
        " i.device_info, ''), w.parameter, w.typed_text, w.sent, w.answered"
        " FROM kt4400r.parameter_write w"
        " JOIN kt4400r.exchange e ON e.bench = w.bench AND e.id = w.exchange_id"
        " JOIN kt4400r.visit v ON v.bench = w.bench AND v.id = w.visit_id"
        " JOIN kt4400r.session s ON s.bench = v.bench AND s.id = v.session_id"
        " JOIN kt4400r.instrument i ON i.bench = v.bench AND i.id = v.instrument_id"
        " WHERE e.at >= ? AND (? = '' OR s.bench_name = ?) ORDER BY e.at, w.bench"));
    bindScope(query, scope);
    const QStringList header{QStringLiteral("time"),      QStringLiteral("bench"),
                             QStringLiteral("operator"),  QStringLiteral("port"),
                             QStringLiteral("station"),   QStringLiteral("device_info"),
                             QStringLiteral("parameter"), QStringLiteral("typed"),
                             QStringLiteral("sent"),      QStringLiteral("answered")};
    return writeCsv(query, file, header, [](const QSqlQuery& row) {
        // The parameter is stored as an offset from the register table's first parameter row: 2
        // takes the label of row kFirstParameterRow + 2.
        return QStringList{timeText(row.value(0), row.value(1)),
                           text(row, 2),
                           text(row, 3),
                           QStringLiteral("COM%1").arg(text(row, 4)),
                           text(row, 5),
                           text(row, 6),
                           registerLabel(protocol::kFirstParameterRow + row.value(7).toInt()),
                           text(row, 8),
                           text(row, 9),
                           row.value(10).toBool() ? QStringLiteral("yes") : QStringLiteral("no")};
    });
}

} // namespace kt::record
