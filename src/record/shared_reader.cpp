/*
 * Carries requests to a worker on a thread of its own and brings the answers back as signals. The
 * reader only posts calls, which run one after another in the order made. For each, the worker
 * connects if it has to, runs the query and emits either a result or a failure. Its database
 * connection is made, used and removed on that one thread, as Qt's SQL connections require.
 */
#include "record/shared_reader.h"

#include "record/server_connection.h"
#include "record/worker_thread.h"

#include <QCoreApplication>
#include <QThread>

namespace kt::record {

SharedReader::SharedReader(const QString& uri, QObject* parent)
    : QObject(parent), worker_(new Worker(uri)), thread_(new QThread) {
    thread_->setObjectName(QStringLiteral("shared record reader"));
    // Works only for an object without a parent, so the worker is made with none.
    worker_->moveToThread(thread_);
    // Has the worker destroyed on its own thread, where its connection was made.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &Worker::instrumentsRead, this, &SharedReader::instrumentsRead);
    connect(worker_, &Worker::instrumentRead, this, &SharedReader::instrumentRead);
    connect(worker_, &Worker::failed, this, &SharedReader::failed);
    thread_->start();
}

SharedReader::~SharedReader() {
    stopWorkerThread(thread_);
}

void SharedReader::readInstruments(const QString& search) {
    // The lambda holds copies, because it runs after this call may have returned.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, search] { worker->readInstruments(search); },
        Qt::QueuedConnection);
}

void SharedReader::readInstrument(const SharedInstrument& instrument) {
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, instrument] { worker->readInstrument(instrument); },
        Qt::QueuedConnection);
}

SharedReader::Worker::Worker(const QString& uri)
    : uri_(uri), connection_(QStringLiteral("kt-shared-reader-%1").arg(quintptr(this))) {}

SharedReader::Worker::~Worker() {
    // removeDatabase expects no handle to be left on the connection, so the member is emptied
    // first.
    server_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

bool SharedReader::Worker::connected() {
    if (server_.isOpen()) {
        return true;
    }
    if (const auto refused = checkServerUri(uri_)) {
        fail(*refused);
        return false;
    }
    // A closed connection is kept and opened again after a failure, so its name is added just
    // once.
    if (!server_.isValid()) {
        server_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
    }
    QString error;
    // A true result of openServer counts as failure, and the views are then not tried.
    if (openServer(server_, uri_, &error) || !prepareBenchViews(server_, &error)) {
        fail(error);
        return false;
    }
    return true;
}

// Closing also ends the temporary views, so they can be created again, and keeps connected() from
// taking a connection without its views for a ready one.
void SharedReader::Worker::fail(const QString& error) {
    // The next query connects anew.
    server_.close();
    emit failed(QCoreApplication::translate("kt::record::SharedReader",
                                            "全部工位：不能读取共享记录服务器（%1）")
                    .arg(error.simplified()));
}

void SharedReader::Worker::readInstruments(const QString& search) {
    std::vector<SharedInstrument> instruments;
    QString error;
    if (!connected()) {
        return;
    }
    if (!sharedInstruments(server_, search, &instruments, &error)) {
        fail(error);
        return;
    }
    emit instrumentsRead(instruments);
}

void SharedReader::Worker::readInstrument(const SharedInstrument& instrument) {
    SharedInstrumentRecord record{instrument, {}, {}, {}};
    QString error;
    if (!connected()) {
        return;
    }
    if (!sharedInstrumentRecord(server_, &record, &error)) {
        fail(error);
        return;
    }
    emit instrumentRead(record);
}

} // namespace kt::record
