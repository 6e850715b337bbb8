#pragma once

// Another connection to the record's file, as a second tool or the quality office would open
// it: for looking at what was committed, and for holding the file's write lock.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class SecondConnection {
public:
    explicit SecondConnection(const QString& path)
        : name_(QStringLiteral("second-%1").arg(reinterpret_cast<quintptr>(this))) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        database.open();
    }
    ~SecondConnection() {
        { QSqlDatabase::database(name_).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    SecondConnection(const SecondConnection&) = delete;
    SecondConnection& operator=(const SecondConnection&) = delete;

    // The first column of the first row, or an invalid value with the error in `lastError`.
    QVariant value(const QString& statement) {
        QSqlQuery query(QSqlDatabase::database(name_));
        if (!query.exec(statement) || !query.next()) {
            lastError = query.lastError().text();
            return {};
        }
        return query.value(0);
    }
    qint64 count(const QString& table) {
        return value(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }
    bool exec(const QString& statement) {
        QSqlQuery query(QSqlDatabase::database(name_));
        const bool ok = query.exec(statement);
        lastError = query.lastError().text();
        return ok;
    }

    QSqlDatabase database() const { return QSqlDatabase::database(name_); }

    QString lastError;

private:
    QString name_;
};
