/*
 * Keeps prepared SQLite statements by their text and lends each out for one use at a time.
 * HandleStatements takes the raw handle from the Qt connection on first use and owns the
 * statements until clear; HandleStatement binds, steps and reads one of them, and resets it when
 * its scope ends. The HandleStatements must therefore outlive its uses, and clear must run before
 * the connection closes. Failures go to the caller's error text and code, and the call returns
 * false or null.
 */
#include "record/handle_statement.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>

namespace kt::record {

namespace {

// The SQLite handle behind a QSQLITE connection, as Qt SQL hands it out.
sqlite3* handleOf(QSqlDatabase& database) {
    // The variant's storage is read as a sqlite3 pointer below, which is valid only when it holds
    // exactly that type; a closed connection or another driver ends here with null.
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

// SQLite may overwrite its message on the next call on the handle, so the text is copied at once.
QString messageOf(sqlite3* handle) {
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

} // namespace

HandleStatements::~HandleStatements() {
    clear();
}

sqlite3_stmt* HandleStatements::prepared(QSqlDatabase& database, const char* text, QString* error,
                                         int* code) {
    // The handle is fetched once and then kept, so until clear each call has to pass the same open
    // connection.
    if (handle_ == nullptr) {
        handle_ = handleOf(database);
        if (handle_ == nullptr) {
            *error = QStringLiteral("no SQLite handle");
            *code = 0;
            return nullptr;
        }
    }
    // A new text gets a null entry, which the prepare call fills through this reference.
    auto& statement = statements_[text];
    if (statement == nullptr) {
        const int result =
            sqlite3_prepare_v3(handle_, text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        // Only the primary code in the low byte is passed on: 2067, a unique constraint, becomes
        // 19, a constraint. Callers can then compare with the basic SQLite codes.
        if (result != SQLITE_OK) {
            *error = messageOf(handle_);
            *code = result & 0xff;
            sqlite3_finalize(statement);
            // `statement` refers into this entry, so it is finalized before the entry goes. The
            // next request for the text prepares it again.
            statements_.erase(text);
            return nullptr;
        }
    }
    return statement;
}

void HandleStatements::clear() {
    for (auto& [text, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
    // Forgetting the handle makes the next prepared take it from the database it is given, which
    // may have been opened anew.
    handle_ = nullptr;
}

HandleStatement::HandleStatement(HandleStatements& statements, QSqlDatabase& database,
                                 const char* text, QString* error, int* code)
    : statement_(statements.prepared(database, text, error, code)), error_(error), code_(code) {}

// The reset ends a query that still has rows, which would otherwise keep its read open. Clearing
// the bindings drops pointers to texts and bytes that belong to the caller of run.
HandleStatement::~HandleStatement() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
}

void HandleStatement::reset() {
    hasRow_ = false;
    // The outcome of the previous step was taken then; a reset only says it again.
    sqlite3_reset(statement_);
}

bool HandleStatement::step() {
    const int result = sqlite3_step(statement_);
    hasRow_ = result == SQLITE_ROW;
    if (result == SQLITE_ROW || result == SQLITE_DONE) {
        return true;
    }
    return fail(result);
}

// Stops once no row is waiting: stepping a finished statement again would start it from the
// beginning.
bool HandleStatement::next() {
    if (statement_ == nullptr || !hasRow_) {
        return false;
    }
    return step() && hasRow_;
}

bool HandleStatement::fail(int result) {
    *error_ = messageOf(sqlite3_db_handle(statement_));
    *code_ = result & 0xff;
    return false;
}

bool HandleStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

qint64 HandleStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

// The value belongs to the connection, not to this statement, so it has to be read before another
// insert runs.
qint64 HandleStatement::lastId() const {
    return sqlite3_last_insert_rowid(sqlite3_db_handle(statement_));
}

bool HandleStatement::bindInteger(int index, qint64 value) {
    const int result = sqlite3_bind_int64(statement_, index, value);
    return result == SQLITE_OK || fail(result);
}

bool HandleStatement::bind(int index, const QByteArray& bytes) {
    const int result = sqlite3_bind_blob(statement_, index, bytes.constData(),
                                         static_cast<int>(bytes.size()), SQLITE_STATIC);
    return result == SQLITE_OK || fail(result);
}

bool HandleStatement::bind(int index, const QString& text) {
    // size() counts UTF-16 units while SQLite wants bytes: a text of 5 units is passed as 10.
    const int result = sqlite3_bind_text16(
        statement_, index, text.utf16(),
        static_cast<int>(text.size() * qsizetype(sizeof(char16_t))), SQLITE_STATIC);
    return result == SQLITE_OK || fail(result);
}

bool HandleStatement::bind(int index, double value) {
    const int result = sqlite3_bind_double(statement_, index, value);
    return result == SQLITE_OK || fail(result);
}

bool HandleStatement::bindNull(int index) {
    const int result = sqlite3_bind_null(statement_, index);
    return result == SQLITE_OK || fail(result);
}

bool HandleStatement::bind(int index, const QVariant& value) {
    if (value.isNull()) {
        return bindNull(index);
    }
    int result = SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        // This copy ends with the case, before the step, so SQLite is told to make its own with
        // SQLITE_TRANSIENT. The typed overloads can skip that because run's arguments outlive the
        // step.
        const QByteArray bytes = value.toByteArray();
        result = sqlite3_bind_blob(statement_, index, bytes.constData(),
                                   static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        result = sqlite3_bind_text16(statement_, index, text.utf16(),
                                     static_cast<int>(text.size() * qsizetype(sizeof(char16_t))),
                                     SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    // Integers and booleans come here; true is bound as 1.
    default:
        return bindInteger(index, value.toLongLong());
    }
    return result == SQLITE_OK || fail(result);
}

} // namespace kt::record
