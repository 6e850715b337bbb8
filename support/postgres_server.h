#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A PostgreSQL 15 server of the test's own: a cluster made with initdb in a temporary folder,
// listening only on a socket in that folder, trusting every local connection. The server
// refuses to run as root, so under root it runs as the `postgres` user Debian's package makes.
// Every command has a time limit; a failure is in `error()`.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Makes the cluster (once) and starts the server with the database `kt`.
    bool start();
    bool stop();
    // Runs `sql` with psql as the superuser in `database`; its output, or none on a failure.
    std::optional<QString> sql(const QString& sql, const QString& database = QStringLiteral("kt"));

    // The libpq URI of `database` as `user` (the superuser by default).
    QString uri(const QString& database = QStringLiteral("kt"),
                const QString& user = QStringLiteral("postgres")) const;
    const QString& error() const { return error_; }

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr,
             bool asServerUser = true);

    QTemporaryDir folder_;
    bool made_ = false;
    bool running_ = false;
    QString error_;
};
