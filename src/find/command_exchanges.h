#pragma once

#include "exchange/exchange_tracker.h"
#include "exchange/system_clock.h"
#include "serial/comm_line_view.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kt {

class CommControl;

namespace find {

// Opens --traffic-log's file: the observer that appends each exchange, or null with why not.
using TrafficLogOpener =
    std::function<std::unique_ptr<exchange::Observer>(const QString& path, QString* error)>;

// The exchanges of a command without a window (--find, --calibrate), followed by a tracker as
// the window's are, and appended to --traffic-log's file when the command line asks.
class CommandExchanges {
public:
    explicit CommandExchanges(CommControl& comm);

    static QCommandLineOption trafficLogOption();
    // Opens the file `--traffic-log` names, if it names one; why not, when it would not open.
    std::optional<QString> logAsAsked(const QCommandLineParser& parser,
                                      const QCommandLineOption& option,
                                      const TrafficLogOpener& open);
    exchange::Tracker& tracker() { return tracker_; }

private:
    CommLineView line_;
    exchange::SystemClock clock_;
    exchange::Tracker tracker_;
    std::unique_ptr<exchange::Observer> log_;
};

} // namespace find
} // namespace kt
