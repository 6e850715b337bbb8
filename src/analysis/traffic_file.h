#pragma once

#include "analysis/traffic_csv.h"
#include "exchange/exchange_facts.h"

#include <QFile>
#include <QString>

namespace kt::traffic {

// The traffic log's file (`--traffic-log FILE`): every ended exchange appended as a CSV line
// when it ends, each line flushed at once, so that a killed program loses at most the exchange
// under way. A new or empty file gets the header line first.
class TrafficFile : public exchange::Observer {
public:
    // Opens `path` for appending; errorText() says why when it would not open.
    explicit TrafficFile(const QString& path);

    bool isOpen() const { return file_.isOpen(); }
    QString errorText() const { return file_.errorString(); }
    QString path() const { return file_.fileName(); }

    void exchangeEnded(const exchange::Ended& ended) override;
    void portChanged(const exchange::PortEvent& event) override;

private:
    void write(const QString& text);

    QFile file_;
    LocalOffsets offsets_;
};

} // namespace kt::traffic
