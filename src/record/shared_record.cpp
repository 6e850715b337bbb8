/*
 * Runs a RecordPusher on its own thread for a store that is recording, and turns the states it
 * reports into a line of text. Commits of the store prompt the pusher; its news comes back to this
 * object's thread, where the bench's code and the marks of sent rows are kept in the store's file.
 * Without a bench identity no thread is made, and the object stays in the Failed state with the
 * reason as its text.
 */
#include "record/shared_record.h"

#include "record/record_store.h"
#include "record/worker_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace kt::record {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("kt::record::SharedRecord", text);
}

// Synced, Pending and Connecting are listed as the harmless kinds, so a kind added later counts as
// trouble until it is listed too.
bool isTrouble(SharedState::Kind kind) {
    return kind != SharedState::Kind::Synced && kind != SharedState::Kind::Pending &&
           kind != SharedState::Kind::Connecting;
}

} // namespace

SharedRecord::SharedRecord(RecordStore& store, const QString& uri, const QString& benchName)
    : store_(store) {
    text_ = describe(SharedState{});
    QString error;
    QSqlDatabase database = store_.database();
    // The identity is asked only of a recording store, so the reason given below is either the
    // lookup's error or the store's status.
    const auto bench = store_.recording() ? benchIdentity(database, &error) : std::nullopt;
    if (!bench) {
        text_ = translated(QT_TRANSLATE_NOOP("kt::record::SharedRecord",
                                             "共享记录：本机记录不可用，无法上传（%1）"))
                    .arg(store_.recording() ? error : store_.status());
        std::fprintf(stderr, "kt4400r-tool: %s\n", qUtf8Printable(text_));
        found_.kind = SharedState::Kind::Failed;
        return;
    }
    // From now on its report numbers carry the bench's code; a file locked at this moment is
    // marked when the server has given the code.
    markShared(database, &error);
    // The pusher gets the file's path and not this database handle, since a QSqlDatabase
    // connection may be used only on the thread that made it. It has no parent, so that it can be
    // moved.
    auto* pusher = new RecordPusher(
        {uri, store_.path(), bench->uuid, benchName, sentMarks(store_.database())});
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("record pusher"));
    pusher->moveToThread(thread_);
    connect(thread_, &QThread::started, pusher, &RecordPusher::start);
    connect(thread_, &QThread::finished, pusher, &QObject::deleteLater);
    connect(pusher, &RecordPusher::stateChanged, this, &SharedRecord::show);
    // Each commit of the store is sent at once, not at the next look.
    connect(&store_, &RecordStore::committed, pusher, &RecordPusher::pushSoon);
    // With `this` as context the lambda runs on this object's thread, where the store's connection
    // may be used. The code is written only when it differs: with 3 known, a given 5 is kept and a
    // given 3 writes nothing.
    connect(pusher, &RecordPusher::registered, this, [this](int code) {
        QSqlDatabase file = store_.database();
        QString ignored;
        const auto known = benchIdentity(file, &ignored);
        if (known && !known->shared) {
            markShared(file, &ignored);
        }
        if (known && known->code != code) {
            keepBenchCode(file, code, &ignored);
        }
    });
    connect(pusher, &RecordPusher::sent, this, [this](const SentMarks& marks) {
        // Only the count of rows waiting rests on these: one that cannot be kept now is kept
        // with the next.
        QSqlDatabase file = store_.database();
        QString ignored;
        keepSentMarks(file, marks, &ignored);
    });
    // Started last, so that `started` finds its connection to the pusher in place.
    thread_->start();
}

SharedRecord::~SharedRecord() {
    // Null when the constructor returned early for want of a bench identity.
    if (thread_) {
        stopWorkerThread(thread_);
    }
}

QString SharedRecord::describe(const SharedState& state) {
    using Kind = SharedState::Kind;
    const QString since = state.since.toString(QStringLiteral("HH:mm"));
    switch (state.kind) {
    case Kind::Connecting:
        return translated(
            QT_TRANSLATE_NOOP("kt::record::SharedRecord", "共享记录：正在连接服务器"));
    case Kind::Synced:
        return translated(QT_TRANSLATE_NOOP("kt::record::SharedRecord", "共享记录：已同步"));
    case Kind::Pending:
        return translated(QT_TRANSLATE_NOOP("kt::record::SharedRecord",
                                            "共享记录：正在上传，待上传 %1 行"))
            .arg(state.pending);
    case Kind::Unreachable:
        return translated(QT_TRANSLATE_NOOP("kt::record::SharedRecord",
                                            "待上传 %1 行（服务器不可达，自 %2）"))
            .arg(state.pending)
            .arg(since);
    // The detail goes in after the number: a %1 or %2 within its text would be taken for a
    // placeholder by a later arg.
    case Kind::Refused:
        return translated(QT_TRANSLATE_NOOP(
                              "kt::record::SharedRecord",
                              "共享记录：服务器拒绝登录，本工位只记在本机，待上传 %1 行（%2）"))
            .arg(state.pending)
            .arg(state.detail);
    case Kind::NoDatabase:
        return translated(
                   QT_TRANSLATE_NOOP(
                       "kt::record::SharedRecord",
                       "共享记录：服务器上没有这个数据库，本工位只记在本机，待上传 %1 行（%2）"))
            .arg(state.pending)
            .arg(state.detail);
    case Kind::Newer:
        return translated(
                   QT_TRANSLATE_NOOP(
                       "kt::record::SharedRecord",
                       "共享记录：服务器上的记录格式比本工具新，本工位只记在本机，待上传 %1 行"))
            .arg(state.pending);
    // Goes on to the return after the switch, which gives every path a result.
    case Kind::Failed:
        break;
    }
    return translated(
               QT_TRANSLATE_NOOP("kt::record::SharedRecord",
                                 "共享记录：服务器出错，本工位只记在本机，待上传 %1 行（%2）"))
        .arg(state.pending)
        .arg(state.detail);
}

// The text and the state are set before the signal, so a slot that asks for either gets the new
// one.
void SharedRecord::show(const SharedState& state) {
    found_ = state;
    text_ = describe(state);
    emit stateChanged(text_);
    // Standard error hears of trouble once, however often a retry meets it, and of its end.
    const bool trouble = isTrouble(state.kind);
    // Unreachable prints and sets the flag. Connecting on the retry differs from the flag but is
    // neither trouble nor Synced, so it prints nothing and the flag stays; Unreachable again
    // equals the flag and is silent. Synced then prints and clears it, while a Synced without
    // trouble before it says nothing.
    if (trouble != troubleSaid_ && (trouble || state.kind == SharedState::Kind::Synced)) {
        troubleSaid_ = trouble;
        std::fprintf(stderr, "kt4400r-tool: %s\n", qUtf8Printable(text_.simplified()));
    }
}

} // namespace kt::record
