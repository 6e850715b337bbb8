#pragma once

// A connection to the shared record's server from a libpq URI, with a connect timeout and TCP
// keepalives unless the URI sets them, and what a failure to connect was, in kinds the bench
// tells apart.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kt::record {

// The URI's keywords as QPSQL takes them; none with `error` set when libpq cannot read the
// URI, or when it holds a password (passwords belong in ~/.pgpass or a service file, never in
// the tool's settings or command line).
std::optional<QString> checkServerUri(const QString& uri);

enum class ConnectFailure { Unreachable, Refused, NoDatabase };

// Opens `database` (a QPSQL connection) on the server of `uri`: none when open, else what
// stood in the way, with libpq's message in `error`.
std::optional<ConnectFailure> openServer(QSqlDatabase& database, const QString& uri,
                                         QString* error);

// The seconds libpq waits for a server's connection to be made, unless the URI says.
inline constexpr int kConnectTimeoutSeconds = 5;

} // namespace kt::record
