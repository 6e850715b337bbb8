/*
 * Runs the record's command-line work: pruning the local file and exporting from it or from a
 * shared server. runRecordCommand checks the date and the number of days, prunes first, and then
 * sends the exports either to exportFromServer or to a read-only connection on the local file.
 * Each step hands back an error text, empty on success; the first one that is not empty skips the
 * remaining exports and becomes the exit status through fail. The connections are named and live
 * in a block of their own, so that they can be removed afterwards.
 */
#include "record/record_command_line.h"

#include "record/record_export.h"
#include "record/record_schema.h"
#include "record/record_store.h"
#include "record/server_connection.h"
#include "record/shared_export.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <cstdio>

namespace kt::record {

namespace {

constexpr int kFailed = 2;

QString translated(const char* text) {
    return QCoreApplication::translate("kt::record", text);
}

// Prints the reason on one line, since simplified() folds the line breaks a database error may
// hold, and returns the status so that callers can return the call itself.
int fail(const QString& text) {
    std::fprintf(stderr, "kt4400r-tool: %s\n", text.simplified().toLocal8Bit().constData());
    return kFailed;
}

// Reads the file without changing it: empty, or why it is not a record this tool can read.
QString openForReading(QSqlDatabase& database, const QString& path) {
    // Checked first to give a missing file a message of its own, apart from a file that cannot be
    // read.
    if (!QFileInfo(path).isFile()) {
        return translated(QT_TRANSLATE_NOOP("kt::record", "找不到调试记录 %1")).arg(path);
    }
    database.setDatabaseName(path);
    // The options take effect only when set before open. The timeout lets a read wait up to a
    // second for a lock held by a running writer.
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
    if (!database.open()) {
        return translated(QT_TRANSLATE_NOOP("kt::record", "不能读取调试记录 %1：%2"))
            .arg(path, database.lastError().text());
    }
    QSqlQuery version(database);
    // SQLite opens a file without reading it, so open() also succeeds on a file that is no
    // database. Counting the schema's entries forces the read that finds this out.
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next() ||
        !version.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        return translated(QT_TRANSLATE_NOOP("kt::record", "不能读取调试记录 %1：%2"))
            .arg(path, version.lastError().text());
    }
    // The query object now holds the count, so the version is asked for again.
    version.exec(QStringLiteral("PRAGMA user_version"));
    version.next();
    const int schema = version.value(0).toInt();
    // 0 is what SQLite reports for a database that never set a version, and a number above
    // schemaVersion() belongs to a layout this tool does not know.
    if (schema < 1 || schema > schemaVersion()) {
        return translated(QT_TRANSLATE_NOOP("kt::record", "%1 不是本工具能读的调试记录")).arg(path);
    }
    return {};
}

// The exports asked for, read from the server of --record-server.
int exportFromServer(const QCommandLineParser& parser, const RecordOptions& options,
                     const ExportScope& scope) {
    if (parser.isSet(options.exportReadings)) {
        return fail(translated(QT_TRANSLATE_NOOP(
            "kt::record",
            "--export-readings 只从本机的调试记录导出，不能与 --record-server 同用")));
    }
    const QString connection = QStringLiteral("kt-record-server-export");
    QString error;
    {
        QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        // The address is checked before any connection is tried. A set result from openServer
        // means failure, with the reason in `error`, which is then put into the message for the
        // user.
        if (const auto refused = checkServerUri(parser.value(options.recordServer))) {
            error = *refused;
        } else if (openServer(server, parser.value(options.recordServer), &error)) {
            error = translated(QT_TRANSLATE_NOOP("kt::record", "不能连接共享记录服务器：%1"))
                        .arg(error);
        }
        if (error.isEmpty() && parser.isSet(options.exportRecord)) {
            error = exportSharedWrites(server, parser.value(options.exportRecord), scope);
        }
        if (error.isEmpty() && parser.isSet(options.exportCalibrations)) {
            error = exportCalibrations(server, parser.value(options.exportCalibrations), scope);
        }
        server.close();
    }
    // The block above has ended the last QSqlDatabase object by now; Qt warns that the connection
    // is still in use when one is left at this point.
    QSqlDatabase::removeDatabase(connection);
    return error.isEmpty() ? 0 : fail(error);
}

} // namespace

void RecordOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({record, noRecord, exportRecord, exportReadings, exportCalibrations, since,
                       prune, recordServer, bench});
}

// True for the options that ask for work on the record. The others, such as the path or the start
// date, only modify it.
bool RecordOptions::command(const QCommandLineParser& parser) const {
    return parser.isSet(exportRecord) || parser.isSet(exportReadings) ||
           parser.isSet(exportCalibrations) || parser.isSet(prune);
}

QString RecordOptions::path(const QCommandLineParser& parser) const {
    return parser.isSet(record) ? parser.value(record) : ownRecordPath();
}

QString ownRecordPath() {
    // The tool's own data folder, whatever organisation its settings are kept under.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           QCoreApplication::applicationName() + QStringLiteral("/record.sqlite");
}

// The command line overrides the remembered choice one value at a time, so giving only the bench
// keeps the remembered server. The result is a copy and nothing is saved here.
SharingChoice RecordOptions::sharing(const QCommandLineParser& parser) const {
    SharingChoice choice = rememberedSharing();
    if (parser.isSet(recordServer)) {
        choice.uri = parser.value(recordServer);
    }
    if (parser.isSet(bench)) {
        choice.benchName = parser.value(bench);
    }
    return choice;
}

int runRecordCommand(const QCommandLineParser& parser, const RecordOptions& options) {
    const QString path = options.path(parser);
    // Stays 0, the start of the epoch, when no date is given.
    qint64 since = 0;
    if (parser.isSet(options.since)) {
        const QDate day = QDate::fromString(parser.value(options.since), Qt::ISODate);
        if (!day.isValid()) {
            return fail(translated(QT_TRANSLATE_NOOP("kt::record",
                                                     "--since 需要 YYYY-MM-DD 形式的日期：%1"))
                            .arg(parser.value(options.since)));
        }
        // The day begins at local midnight: in a zone 8 hours ahead of UTC the limit is 16:00 UTC
        // of the day before.
        since = day.startOfDay().toMSecsSinceEpoch();
    }
    if (parser.isSet(options.prune)) {
        bool ok = false;
        const int days = parser.value(options.prune).toInt(&ok);
        // Text that is no number and negative numbers are refused; 0 is accepted.
        if (!ok || days < 0) {
            return fail(translated(QT_TRANSLATE_NOOP("kt::record", "--prune-record 需要天数：%1"))
                            .arg(parser.value(options.prune)));
        }
        // A mistyped path ends here, before the store is asked to open it.
        if (!QFileInfo(path).isFile()) {
            return fail(translated(QT_TRANSLATE_NOOP("kt::record", "找不到调试记录 %1")).arg(path));
        }
        RecordStore store;
        store.open(path);
        // A store that did not come up recording and a prune that failed both give no count, and
        // so the same message.
        const auto pruned = store.recording() ? store.prune(days) : std::nullopt;
        if (!pruned) {
            return fail(
                translated(QT_TRANSLATE_NOOP("kt::record", "不能整理调试记录 %1")).arg(path));
        }
        std::printf("%s\n", translated(QT_TRANSLATE_NOOP("kt::record",
                                                         "已删除 %1 个早于 %2 天且没有写入的会话"))
                                .arg(*pruned)
                                .arg(days)
                                .toLocal8Bit()
                                .constData());
    }
    // With no export asked for, a prune is the whole command.
    if (!parser.isSet(options.exportRecord) && !parser.isSet(options.exportReadings) &&
        !parser.isSet(options.exportCalibrations)) {
        return 0;
    }
    // Only the exports turn to the server; a prune in the same call has already worked on the
    // local file.
    if (parser.isSet(options.recordServer)) {
        return exportFromServer(parser, options, ExportScope{since, parser.value(options.bench)});
    }
    const QString connection = QStringLiteral("kt-record-export");
    int status = 0;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        // A failed open leaves its reason in `error`, which passes over all the exports below.
        QString error = openForReading(database, path);
        if (error.isEmpty() && parser.isSet(options.exportRecord)) {
            error = exportWrites(database, parser.value(options.exportRecord), since);
        }
        if (error.isEmpty() && parser.isSet(options.exportReadings)) {
            error = exportReadings(database, parser.value(options.exportReadings), since);
        }
        if (error.isEmpty() && parser.isSet(options.exportCalibrations)) {
            error =
                exportCalibrations(database, parser.value(options.exportCalibrations), {since, {}});
        }
        if (!error.isEmpty()) {
            status = fail(error);
        }
        database.close();
    }
    // Comes after the block for the same reason as on the server path: no object may still use the
    // connection.
    QSqlDatabase::removeDatabase(connection);
    return status;
}

} // namespace kt::record
