#pragma once

#include "record/sharing_choice.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace kt::record {

// The record's command-line options: where it is kept, and the commands that export or prune
// it without opening a window.
struct RecordOptions {
    QCommandLineOption record{QStringLiteral("record"),
                              QStringLiteral("Keep the commissioning record in FILE (default: "
                                             "record.sqlite in the tool's data folder)."),
                              QStringLiteral("FILE")};
    QCommandLineOption noRecord{QStringLiteral("no-record"),
                                QStringLiteral("Keep no commissioning record.")};
    QCommandLineOption exportRecord{
        QStringLiteral("export-record"),
        QStringLiteral("Write one CSV row per parameter write to FILE and exit."),
        QStringLiteral("FILE")};
    QCommandLineOption exportReadings{
        QStringLiteral("export-readings"),
        QStringLiteral("Write every register reading to the CSV FILE and exit."),
        QStringLiteral("FILE")};
    QCommandLineOption exportCalibrations{
        QStringLiteral("export-calibrations"),
        QStringLiteral("Write one CSV row per instrument and reading of each calibration to FILE "
                       "and exit (from the server with --record-server)."),
        QStringLiteral("FILE")};
    QCommandLineOption since{QStringLiteral("since"),
                             QStringLiteral("Export only from DATE (YYYY-MM-DD) on."),
                             QStringLiteral("DATE")};
    QCommandLineOption prune{QStringLiteral("prune-record"),
                             QStringLiteral("Delete the sessions older than DAYS days that hold "
                                            "no write, and exit."),
                             QStringLiteral("DAYS")};

    QCommandLineOption recordServer{
        QStringLiteral("record-server"),
        QStringLiteral("Share the record with the PostgreSQL server at URI (a libpq URI such as "
                       "postgresql://bench@host/kt4400r?sslmode=require; the password in "
                       "~/.pgpass). With --export-record or --export-calibrations: read there."),
        QStringLiteral("URI")};
    QCommandLineOption bench{
        QStringLiteral("bench"),
        QStringLiteral("The bench's name in the shared record (default: the host name); with "
                       "an export from the server: that bench's rows only."),
        QStringLiteral("NAME")};

    void addTo(QCommandLineParser& parser) const;
    // An export or a pruning: the program runs it and exits, with no window.
    bool command(const QCommandLineParser& parser) const;
    // The record's file: --record's, else record.sqlite in the data folder.
    QString path(const QCommandLineParser& parser) const;
    // The server and the bench's name: the command line's, else the remembered ones.
    SharingChoice sharing(const QCommandLineParser& parser) const;
};

// The tool's own record file: record.sqlite in its data folder.
QString ownRecordPath();

// Runs the export or pruning asked for: 0, or 2 with one line on stderr.
int runRecordCommand(const QCommandLineParser& parser, const RecordOptions& options);

} // namespace kt::record
