#pragma once

#include "record/shared_queries.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <vector>

class QThread;

namespace kt::record {

// Runs the record tab's queries of every bench on a thread of its own, with its own connection
// to the server (made at the first query, made again after a failure); the window asks and is
// answered by queued signals, so a server that is away or slow never holds it.
class SharedReader : public QObject {
    Q_OBJECT

public:
    explicit SharedReader(const QString& uri, QObject* parent = nullptr);
    ~SharedReader() override;

    void readInstruments(const QString& search);
    void readInstrument(const SharedInstrument& instrument);

signals:
    void instrumentsRead(const std::vector<kt::record::SharedInstrument>& instruments);
    void instrumentRead(const kt::record::SharedInstrumentRecord& record);
    // The server could not be read: what stood in the way, in the tab's words.
    void failed(const QString& text);

private:
    class Worker;
    Worker* worker_;
    QThread* thread_;
};

// The worker on the reader's thread.
class SharedReader::Worker : public QObject {
    Q_OBJECT

public:
    explicit Worker(const QString& uri);
    ~Worker() override;

    void readInstruments(const QString& search);
    void readInstrument(const kt::record::SharedInstrument& instrument);

signals:
    void instrumentsRead(const std::vector<kt::record::SharedInstrument>& instruments);
    void instrumentRead(const kt::record::SharedInstrumentRecord& record);
    void failed(const QString& text);

private:
    bool connected();
    void fail(const QString& error);

    QString uri_;
    QString connection_;
    QSqlDatabase server_;
};

} // namespace kt::record
