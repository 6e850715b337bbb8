/*
 * Runs the store's SQL and turns Qt's failures into a text and a SQLite result code.
 * PreparedStatements keeps queries by their text, Statement borrows one for a scope, and exec runs
 * a throwaway query outside that cache.
 */
#include "record/record_statement.h"

#include <QSqlError>

namespace kt::record {

// Extended codes carry the primary one in their low byte: "517" gives 517 & 0xff = 5, which isLock
// accepts. Text that is no number gives 0.
int sqliteCode(const QString& nativeErrorCode) {
    bool ok = false;
    const int code = nativeErrorCode.toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

QSqlQuery* PreparedStatements::prepared(QSqlDatabase& database, const QString& text) {
    auto& query = queries_[text];
    if (!query) {
        query = std::make_unique<QSqlQuery>(database);
        if (!query->prepare(text)) {
            // A text that failed leaves no entry, so the next call prepares it afresh.
            queries_.erase(text);
            return nullptr;
        }
    }
    return query.get();
}

Statement::Statement(PreparedStatements& statements, QSqlDatabase& database, const QString& text,
                     QString* error, int* code)
    : query_(statements.prepared(database, text)), error_(error), code_(code) {
    if (query_ == nullptr) {
        *error_ = QStringLiteral("cannot prepare: ") + text;
    }
}

Statement::~Statement() {
    if (query_ != nullptr) {
        query_->finish();
    }
}

bool Statement::execute() {
    if (query_->exec()) {
        return true;
    }
    *error_ = query_->lastError().text();
    *code_ = sqliteCode(query_->lastError().nativeErrorCode());
    return false;
}

bool exec(QSqlDatabase& database, const QString& text, QString* error, int* code) {
    QSqlQuery query(database);
    if (query.exec(text)) {
        return true;
    }
    *error = query.lastError().text();
    *code = sqliteCode(query.lastError().nativeErrorCode());
    return false;
}

} // namespace kt::record
