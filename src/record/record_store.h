#pragma once

#include "record/handle_statement.h"
#include "record/record_rows.h"
#include "record/record_statement.h"
#include "record/wal_checkpointer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace kt::record {

// The record's database file: opens it (WAL, synchronous=NORMAL, the newest schema), keeps the
// rows it is given in memory and commits them in one short transaction: polling rows with the
// first poll that ends 0.8 s after the oldest of them (so that the event loop wakes for no
// commit of its own while polling, and a commit's fixed cost is shared by the polls of most of
// a second), or by a timer within 0.95 s when polling is slower or stopped, so that a killed
// tool loses at most the last second of polling; every other exchange (writes, address
// changes, device information, single reads) at once. Nothing ever
// waits for a lock (busy timeout 0): a commit that cannot be made now is tried again at the next
// batch, with the rows kept. It tells once of each condition it meets (where it records, that it
// cannot, that the disk is full or the file locked, that a damaged file was moved aside, that the
// log could not be copied into the file) and once when recording goes on again. A correction of
// what is recorded (an instrument's name, two entries joined, a session's operator) is kept as
// an edit with its time and the value it replaced.
//
// Its work is in three files: record_store.cpp the file and its conditions, record_batches.cpp
// the batching writer, record_edits.cpp the edits and the pruning.
class RecordStore : public QObject {
    Q_OBJECT

public:
    static constexpr int kBatchMs = 800;
    static constexpr int kLatestCommitMs = 950;
    // Beyond this many uncommitted exchanges the oldest plain readings are let go.
    static constexpr std::size_t kMaxPending = 72000;
    // The log is copied into the database file after this many commits (under a minute of
    // polling at 50 ms, about 2 MB of log).
    static constexpr int kCommitsPerCheckpoint = 100;

    explicit RecordStore(QObject* parent = nullptr);
    ~RecordStore() override;

    // Starts recording to `path`; the folder is made if it is missing.
    void open(const QString& path);
    // Records nothing this session and says so.
    void disable(const QString& reason);

    bool recording() const { return database_.isOpen(); }
    // Whether rows given to it are kept: recording, or waiting for a locked file.
    bool accepting() const { return !disabled_; }
    // Another tool holds the file for the moment: it is opened or written once free.
    bool waitingForLock() const { return condition_ == Condition::Locked; }
    const QString& path() const { return path_; }
    // What the store last said about where it records.
    const QString& status() const { return status_; }
    // Why the record cannot be kept as it should (it records nowhere, or waits for a full disk
    // or a locked file, or had to move a damaged file aside); none while all is well or when
    // the operator asked for no record.
    std::optional<QString> trouble() const;
    // The open connection, for the record view's queries; invalid while not recording.
    QSqlDatabase database() const { return database_; }
    // The session's row in the file, once a commit has written it.
    std::optional<qint64> sessionId() const { return sessionId_; }
    // Checkpoints completed since the file was opened.
    int checkpoints() const { return checkpointer_ ? checkpointer_->completed() : 0; }

    void setSession(const SessionFacts& session);
    void setVisit(int visit, const VisitFacts& facts);
    void add(ExchangeRow row);
    void add(const ConfirmationRow& row);
    void add(const LineLossRow& row);

    // Commits what is kept now; false when it could not (the rows stay).
    bool commitNow();
    std::size_t pendingCount() const {
        return exchanges_.size() + confirmations_.size() + lineLosses_.size();
    }

    // The record view's corrections, committed at once, each kept as an edit.
    bool nameInstrument(qint64 instrument, const QString& name);
    bool joinInstruments(qint64 kept, qint64 joined);
    bool correctOperator(qint64 session, const QString& name);
    // Deletes sessions that started more than `days` ago and hold no write; the sessions
    // deleted.
    std::optional<int> prune(int days);

signals:
    // A new thing to tell the operator about the record (also written to stderr).
    void said(const QString& text);
    // Something new is in the file: rows of the session, or an edit.
    void committed();

private:
    enum class Condition { None, Unwritable, Full, Locked, Failed, Off };

    bool openFile();
    bool configure(QString* error, int* code);
    void startCheckpointer();
    void checkpointFailed(const QString& error);
    void closeDatabase();
    void moveAside();
    void handleFailure(int code, const QString& error);
    bool writeBatch(QString* error, int* code);
    std::optional<qint64> instrumentId(const VisitFacts& facts, QString* error, int* code);
    // Runs `change` and keeps the edit `what` in one transaction, the rows kept first.
    template <typename Change> bool edit(Change change);
    bool keepEdit(const QString& what, std::optional<qint64> session,
                  std::optional<qint64> instrument, const QVariant& previous, const QVariant& value,
                  QString* error, int* code);
    void say(Condition condition, const QString& text);
    void trim();
    void retryLater();

    QString connectionName_;
    QSqlDatabase database_;
    QString path_;
    QString status_;
    // Where a damaged file went, told with the new file's place once that is open.
    QString movedAside_;
    // That a damaged file was moved aside, for the trouble at start.
    bool damageMet_ = false;
    // A failed copy of the log is told once, until one succeeds again.
    bool checkpointFailureSaid_ = false;
    Condition condition_ = Condition::None;
    bool disabled_ = false;
    QTimer batch_;
    // Since the oldest uncommitted row came, or the last commit failed; invalid when none waits.
    QElapsedTimer waiting_;
    PreparedStatements statements_;
    // The batching writer's own statements, on the same connection.
    HandleStatements handleStatements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    int commitsSinceCheckpoint_ = 0;

    std::optional<SessionFacts> session_;
    std::optional<qint64> sessionId_;
    std::map<int, VisitFacts> visits_;
    std::map<int, qint64> visitIds_;
    std::map<int, bool> visitDirty_;
    std::map<QString, qint64> instrumentIds_;
    std::deque<ExchangeRow> exchanges_;
    std::deque<ConfirmationRow> confirmations_;
    std::deque<LineLossRow> lineLosses_;
};

} // namespace kt::record
