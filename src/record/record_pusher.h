#pragma once

#include "record/bench_identity.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QUuid>

namespace kt::record {

// Where the shared record stands, as the pusher last found it.
struct SharedState {
    enum class Kind {
        Connecting,
        Synced,
        Pending,
        Unreachable,
        Refused,
        NoDatabase,
        Newer,
        Failed
    };
    Kind kind = Kind::Connecting;
    // Rows in the file the server does not hold yet.
    qint64 pending = 0;
    // Since when the server could not be used (for the kinds that say so).
    QDateTime since;
    // libpq's or the server's words.
    QString detail;
};

// Sends the rows of a bench's record file that the shared record's server does not hold yet,
// oldest first, table by table, parents before children, up to kRowsPerStatement rows a
// statement, all tables of one turn in one transaction sent in one round trip (none when
// nothing is new); a row the server holds already is
// ignored there, so a turn repeated after a crash or a lost connection adds nothing twice. It
// lives on a thread of its own with connections of its own (the file read-only, the server),
// so nothing else waits for the network. What the server holds is asked of the server at each
// connection; what it committed is told (`sent`) so that the file can keep it for the count of
// rows waiting while the server is away. A server that cannot be reached is tried again after
// a pause that doubles up to a minute.
class RecordPusher : public QObject {
    Q_OBJECT

public:
    struct Config {
        QString uri;
        QString filePath;
        QUuid bench;
        QString benchName;
        SentMarks marks; // what the file last knew the server to hold
    };
    static constexpr int kRowsPerStatement = 5000;
    // How often the file is looked at for new rows while the server is reachable, besides each
    // commit of the bench's own store (pushSoon): for what other tools add to the file.
    static constexpr int kPollMs = 2000;
    static constexpr int kFirstPauseMs = 1000;
    static constexpr int kLongestPauseMs = 60000;
    // How often, at most, what the server committed is told for the file to keep.
    static constexpr int kMarksKeptMs = 10000;
    // How often, at most, the states that change with nearly every read are sent.
    static constexpr int kThrottledStatesMs = 10000;

    explicit RecordPusher(Config config);
    ~RecordPusher() override;

    // Starts the turns; called on the pusher's thread.
    void start();
    // The file holds something new: a turn now, when connected.
    void pushSoon();

signals:
    void stateChanged(const kt::record::SharedState& state);
    // The server's code for the bench, at each connection.
    void registered(int code);
    void sent(const kt::record::SentMarks& marks);

private:
    void turn();
    bool connectServer(SharedState* failure);
    // One transaction; `more` when a table had more rows than one statement takes.
    bool pushBatch(bool* more, QString* error);
    void lose(SharedState::Kind kind, const QString& detail);
    qint64 pendingRows();
    void tell(SharedState state);

    Config config_;
    QString fileConnection_;
    QString serverConnection_;
    QSqlDatabase file_;
    QSqlDatabase server_;
    // Each table's read of the rows after its mark, prepared once.
    std::map<QString, QSqlQuery> fileQueries_;
    // The newest key of every table, in their order: which have rows to send.
    QSqlQuery newestKeys_;
    // Each updated table's read of the file's states, prepared once, and the newest version of
    // each row's state the server holds.
    std::map<QString, QSqlQuery> stateQueries_;
    std::map<QString, std::map<qint64, qint64>> sentVersions_;
    QElapsedTimer sinceThrottledSent_;
    bool connected_ = false;
    QTimer timer_{this};
    int pauseMs_ = 0;
    SharedState state_;
    bool told_ = false;
    QElapsedTimer sinceMarksSent_;
    QElapsedTimer sincePendingCounted_;
};

} // namespace kt::record
