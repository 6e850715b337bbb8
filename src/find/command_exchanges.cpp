/*
 * Ties a command's serial port to an exchange tracker and, on request, to a traffic log. The
 * port's signals drive the tracker, so an object of this class must exist before the port is
 * opened.
 */
#include "find/command_exchanges.h"

#include "serial/comm_control.h"

namespace kt::find {

CommandExchanges::CommandExchanges(CommControl& comm) : line_(comm), tracker_(line_, clock_) {
    QObject::connect(&comm, &CommControl::portOpened, &tracker_, &exchange::Tracker::portOpened);
    QObject::connect(&comm, &CommControl::portClosing, &tracker_, &exchange::Tracker::portClosing);
    QObject::connect(&comm, &CommControl::portOpenFailed, &tracker_,
                     &exchange::Tracker::portOpenFailed);
    QObject::connect(&comm, &CommControl::portLost, &tracker_, &exchange::Tracker::portLost);
}

QCommandLineOption CommandExchanges::trafficLogOption() {
    return {QStringLiteral("traffic-log"),
            QStringLiteral("Append every exchange on the line to FILE as CSV."),
            QStringLiteral("FILE")};
}

std::optional<QString> CommandExchanges::logAsAsked(const QCommandLineParser& parser,
                                                    const QCommandLineOption& option,
                                                    const TrafficLogOpener& open) {
    // No option, or no opener, counts as success: a returned string is the only sign of failure.
    if (!parser.isSet(option) || !open) {
        return std::nullopt;
    }
    QString error;
    log_ = open(parser.value(option), &error);
    if (!log_) {
        return QStringLiteral("cannot write the traffic log %1: %2")
            .arg(parser.value(option), error);
    }
    // The tracker gets a plain pointer; log_ keeps the ownership.
    tracker_.addObserver(log_.get());
    return std::nullopt;
}

} // namespace kt::find
