/*
 * Runs a throwaway PostgreSQL server by driving its command-line tools as child processes. Every
 * command goes through run(), which turns a timeout or a non-zero exit into false and an error
 * text. Queries reach the server through the socket in the temporary folder, so start() has to
 * come before sql(). After stop(), another start() reuses the same cluster and its data.
 */
#include "postgres_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <optional>

#include <unistd.h>

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
constexpr int kCommandMs = 60000;

} // namespace

PostgresServer::PostgresServer() : folder_(QDir::tempPath() + QStringLiteral("/kt-pg-XXXXXX")) {
    // The server's user must reach its folder.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther |
                                              QFile::ReadGroup | QFile::ExeGroup);
    // Only root can give the folder away, and only under root does the server run as another user,
    // who has to write in it.
    if (geteuid() == 0) {
        run(QStringLiteral("chown"), {QStringLiteral("postgres"), folder_.path()}, nullptr, false);
    }
}

PostgresServer::~PostgresServer() {
    if (running_) {
        stop();
    }
}

// Blocks until the program ends or the time limit passes. The error text is that of the latest
// failure; a later success does not clear it.
bool PostgresServer::run(const QString& program, const QStringList& arguments, QString* output,
                         bool asServerUser) {
    QProcess process;
    // With both channels merged, the error text also holds what the program wrote to standard
    // error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder_.path());
    if (asServerUser && geteuid() == 0) {
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), program} +
                          arguments);
    } else {
        process.start(program, arguments);
    }
    if (!process.waitForFinished(kCommandMs)) {
        process.kill();
        process.waitForFinished(1000);
        error_ = QStringLiteral("%1 did not end in time").arg(program);
        return false;
    }
    const QString said = QString::fromLocal8Bit(process.readAll());
    if (output) {
        *output = said;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = QStringLiteral("%1 failed: %2").arg(program, said);
        return false;
    }
    return true;
}

bool PostgresServer::start() {
    const QString data = folder_.filePath(QStringLiteral("data"));
    if (!made_) {
        if (!run(kBin + QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                  QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                  QStringLiteral("UTF8"), QStringLiteral("--no-sync")})) {
            return false;
        }
    }
    // The socket goes into the folder and the empty address list turns TCP off, so servers running
    // side by side do not compete for a port. Without fsync the server is faster, and its data
    // need not survive a system crash.
    const QString options =
        QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off").arg(folder_.path());
    if (!run(kBin + QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              folder_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
              QStringLiteral("start")})) {
        return false;
    }
    // Set before the database is created, so that the destructor stops the server even if that
    // step fails.
    running_ = true;
    if (!made_) {
        made_ = true;
        return sql(QStringLiteral("CREATE DATABASE kt"), QStringLiteral("postgres")).has_value();
    }
    return true;
}

bool PostgresServer::stop() {
    // Cleared first, so the destructor does not try again after a failed stop.
    running_ = false;
    return run(kBin + QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), folder_.filePath(QStringLiteral("data")),
                QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                QStringLiteral("stop")});
}

std::optional<QString> PostgresServer::sql(const QString& sql, const QString& database) {
    QString output;
    // Skipping the user's psqlrc and printing unaligned rows without headers leaves only the
    // values: SELECT 1 gives "1". psql runs as the calling user, since the server trusts the name
    // given with -U.
    if (!run(kBin + QStringLiteral("psql"),
             {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"),
              QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
              folder_.path(), QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("-d"), database, QStringLiteral("-c"), sql},
             &output, false)) {
        return std::nullopt;
    }
    return output.trimmed();
}

QString PostgresServer::uri(const QString& database, const QString& user) const {
    // libpq takes a host that starts with a slash as a socket directory, so the part before the
    // database name stays without a host.
    return QStringLiteral("postgresql://%1@/%2?host=%3").arg(user, database, folder_.path());
}
