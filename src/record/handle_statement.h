#pragma once

// The batching writer's statements, prepared once on the record connection's own SQLite handle.
// Qt SQL binds a value by the placeholder name it builds anew for it (a string made and hashed,
// some 2,000 instructions a value); a poll's rows bind a dozen values, so they are bound here
// directly, on the connection Qt SQL opened and configured.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <string>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace kt::record {

class HandleStatements {
public:
    HandleStatements() = default;
    ~HandleStatements();
    HandleStatements(const HandleStatements&) = delete;
    HandleStatements& operator=(const HandleStatements&) = delete;

    // The prepared `text` on `database`'s handle; null with `error` and `code` set when it
    // cannot be prepared.
    sqlite3_stmt* prepared(QSqlDatabase& database, const char* text, QString* error, int* code);
    // Finalizes every statement: the connection closes only once none is left.
    void clear();

private:
    sqlite3* handle_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// One use of a kept statement: its values bound, stepped, reset at the end of the scope. A
// QVariant is bound as what it holds (null, an integer, a real, a text, bytes).
class HandleStatement {
public:
    HandleStatement(HandleStatements& statements, QSqlDatabase& database, const char* text,
                    QString* error, int* code);
    ~HandleStatement();
    HandleStatement(const HandleStatement&) = delete;
    HandleStatement& operator=(const HandleStatement&) = delete;

    // Binds `values` and steps once: true when it ran (a row waits when it is a query).
    template <typename... Values> bool run(const Values&... values) {
        if (statement_ == nullptr) {
            return false;
        }
        reset();
        int index = 1;
        const bool bound = (bind(index++, values) && ...);
        return bound && step();
    }
    // Whether the query's step has a row to read.
    bool hasRow() const { return hasRow_; }
    // Steps to the next row of a query; false at the end or on an error (then set).
    bool next();
    bool isNull(int column) const;
    qint64 integer(int column) const;
    // The rowid of the connection's last insert.
    qint64 lastId() const;

private:
    void reset();
    bool step();
    bool fail(int result);
    bool bindInteger(int index, qint64 value);
    // Bytes and texts are bound as they are: they live until the step, within run().
    bool bind(int index, const QByteArray& bytes);
    bool bind(int index, const QString& text);
    bool bind(int index, const QVariant& value);
    bool bind(int index, double value);
    bool bindNull(int index);
    template <typename Value> bool bind(int index, const Value& value) {
        static_assert(std::is_integral_v<Value>, "an integer, a text, bytes or a QVariant");
        return bindInteger(index, static_cast<qint64>(value));
    }

    sqlite3_stmt* statement_;
    QString* error_;
    int* code_;
    bool hasRow_ = false;
};

} // namespace kt::record
