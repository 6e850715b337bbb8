#pragma once

#include "analysis/traffic_csv.h"
#include "exchange/exchange_facts.h"

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace kt::traffic {

// The traffic log's file (`--traffic-log FILE`): every ended exchange appended as a CSV line
// when it ends, each line flushed at once, so that a killed program loses at most the exchange
// under way. A new or empty file gets the header line first, also one opened by reopen().
class TrafficFile : public exchange::Observer {
public:
    // Opens `path` for appending; errorText() says why when it would not open.
    explicit TrafficFile(const QString& path);

    bool isOpen() const { return file_->isOpen(); }
    QString errorText() const { return file_->errorString(); }
    QString path() const { return file_->fileName(); }

    // Opens the path afresh, as after the file was moved away (logrotate): the lines go on into
    // a new file. When it will not open, the lines go on where they went, and the reason is
    // returned.
    std::optional<QString> reopen();

    void exchangeEnded(const exchange::Ended& ended) override;
    void portChanged(const exchange::PortEvent& event) override;

private:
    void write(const QString& text);
    // `path` opened for appending, the header first when it is empty; check isOpen().
    static std::unique_ptr<QFile> openAppending(const QString& path);

    std::unique_ptr<QFile> file_;
    LocalOffsets offsets_;
};

} // namespace kt::traffic
