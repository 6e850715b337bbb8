#include "record/server_connection.h"

#include <QSqlError>
#include <QStringList>

#include <libpq-fe.h>

#include <map>
#include <memory>

namespace kt::record {

namespace {

using Keywords = std::map<QString, QString>;

// The keywords of `uri` that are set; none with `error` set when libpq cannot read it.
std::optional<Keywords> keywordsOf(const QString& uri, QString* error) {
    char* message = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(uri.toUtf8().constData(), &message), &PQconninfoFree);
    if (!options) {
        *error = message ? QString::fromUtf8(message).trimmed() : QStringLiteral("out of memory");
        PQfreemem(message);
        return std::nullopt;
    }
    Keywords keywords;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (option->val && *option->val) {
            keywords[QString::fromUtf8(option->keyword)] = QString::fromUtf8(option->val);
        }
    }
    return keywords;
}

// A libpq value in single quotes, as a conninfo string takes it.
QString quoted(QString value) {
    value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

// libpq says why a connection was refused in its message only.
ConnectFailure failureOf(const QString& message) {
    if (message.contains(QLatin1String("database \"")) &&
        message.contains(QLatin1String("does not exist"))) {
        return ConnectFailure::NoDatabase;
    }
    static const char* const refusals[] = {"authentication failed", "role \"",
                                           "no pg_hba.conf entry", "no password supplied",
                                           "permission denied"};
    for (const char* refusal : refusals) {
        if (message.contains(QLatin1String(refusal))) {
            return ConnectFailure::Refused;
        }
    }
    return ConnectFailure::Unreachable;
}

} // namespace

std::optional<QString> checkServerUri(const QString& uri) {
    QString error;
    const auto keywords = keywordsOf(uri, &error);
    if (!keywords) {
        return error;
    }
    if (keywords->count(QStringLiteral("password"))) {
        return QStringLiteral("the address holds a password; keep it in ~/.pgpass instead");
    }
    return std::nullopt;
}

std::optional<ConnectFailure> openServer(QSqlDatabase& database, const QString& uri,
                                         QString* error) {
    auto keywords = keywordsOf(uri, error);
    if (!keywords) {
        return ConnectFailure::Unreachable;
    }
    // A server that is away is found out in seconds, and a connection that dies is noticed.
    const std::pair<const char*, QString> defaults[] = {
        {"connect_timeout", QString::number(kConnectTimeoutSeconds)},
        {"keepalives", QStringLiteral("1")},
        {"keepalives_idle", QStringLiteral("10")},
        {"keepalives_interval", QStringLiteral("5")},
        {"keepalives_count", QStringLiteral("3")},
        {"tcp_user_timeout", QStringLiteral("30000")},
        {"application_name", QStringLiteral("kt4400r-tool")},
        // The schema's steps say nothing of what they skip.
        {"options", QStringLiteral("-c client_min_messages=warning")},
    };
    for (const auto& [keyword, value] : defaults) {
        keywords->emplace(QString::fromLatin1(keyword), value);
    }
    // QPSQL joins its own keywords with these: the database's name must reach it on its own.
    database.setDatabaseName(keywords->count(QStringLiteral("dbname"))
                                 ? keywords->at(QStringLiteral("dbname"))
                                 : QString());
    keywords->erase(QStringLiteral("dbname"));
    QStringList options;
    for (const auto& [keyword, value] : *keywords) {
        options << keyword + u'=' + quoted(value);
    }
    database.setConnectOptions(options.join(u';'));
    if (database.open()) {
        return std::nullopt;
    }
    const QSqlError failure = database.lastError();
    *error =
        (failure.databaseText().isEmpty() ? failure.text() : failure.databaseText()).simplified();
    return failureOf(*error);
}

} // namespace kt::record
