#pragma once

// What the record store's parts share for running their SQL: the statements kept prepared, one
// use of one of them with its values bound, a plain statement run, and the SQLite result codes
// the store tells apart.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <type_traits>

namespace kt::record {

// SQLite's primary result codes that the store tells apart.
inline constexpr int kBusy = 5;
inline constexpr int kLocked = 6;
inline constexpr int kCorrupt = 11;
inline constexpr int kFull = 13;
inline constexpr int kNotADatabase = 26;

inline bool isDamage(int code) {
    return code == kCorrupt || code == kNotADatabase;
}

inline bool isLock(int code) {
    return code == kBusy || code == kLocked;
}

// The primary SQLite result code in a Qt SQL error, 0 when there is none.
int sqliteCode(const QString& nativeErrorCode);

// The store's statements, each prepared once per connection.
class PreparedStatements {
public:
    QSqlQuery* prepared(QSqlDatabase& database, const QString& text);
    void clear() { queries_.clear(); }

private:
    std::map<QString, std::unique_ptr<QSqlQuery>> queries_;
};

// A value as SQLite is to keep it: every integer (and truth value) as a 64-bit integer, which
// the driver binds as one; a `long`, as std::int64_t is here, would otherwise go in as text.
template <typename Value> QVariant bindable(const Value& value) {
    if constexpr (std::is_same_v<Value, QVariant>) {
        return value;
    } else if constexpr (std::is_integral_v<Value>) {
        return QVariant::fromValue(static_cast<qint64>(value));
    } else {
        return QVariant::fromValue(value);
    }
}

// One use of a statement the store keeps prepared: its values bound, run, its result released
// at the end of the scope.
class Statement {
public:
    Statement(PreparedStatements& statements, QSqlDatabase& database, const QString& text,
              QString* error, int* code);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <typename... Values> bool run(const Values&... values) {
        if (query_ == nullptr) {
            return false;
        }
        int index = 0;
        (query_->bindValue(index++, bindable(values)), ...);
        return execute();
    }
    QSqlQuery& query() { return *query_; }
    qint64 lastId() const { return query_->lastInsertId().toLongLong(); }

private:
    bool execute();

    QSqlQuery* query_;
    QString* error_;
    int* code_;
};

// Runs `text` once; false with the error and its code set when it failed.
bool exec(QSqlDatabase& database, const QString& text, QString* error, int* code);

// An empty text, never SQL's NULL, for the columns that must hold one.
inline QString textOf(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace kt::record
