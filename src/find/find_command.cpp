/*
 * Runs an instrument search from the command line, from parsing the options to the exit status.
 * The options become a FindPlan, the port is opened at the plan's first baud rate, and a Finder
 * then works inside the Qt event loop. Its found signal prints and counts, and its ended signal
 * sets the status and leaves the loop. Results go to stdout and everything else to stderr, so a
 * script can read stdout alone.
 */
#include "find_command.h"

#include "core/command_output.h"
#include "find/finder.h"
#include "serial/comm_control.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace kt::find {

namespace {

// The statuses of a search that ran to an end; failures take theirs from failCommand.
constexpr int kFound = 0;
constexpr int kNothingFound = 1;

} // namespace

FindOptions::FindOptions()
    : find(QStringLiteral("find"),
           QStringLiteral("Search DEVICE for instruments without a window: the quick find (the "
                          "address read at each baud rate), or with --stations the full scan. "
                          "Prints \"station baud device-information\" per instrument found; exit "
                          "status 0 with a find, 1 with none, 2 when DEVICE cannot be opened."),
           QStringLiteral("DEVICE")),
      baud(QStringLiteral("baud"),
           QStringLiteral("With --find: the baud rates to search, from 2400, 4800, 9600, 19200, "
                          "38400 (default all five)."),
           QStringLiteral("B[,B...]")),
      stations(QStringLiteral("stations"),
               QStringLiteral("With --find: scan the stations A to B (within 1-247) one by one."),
               QStringLiteral("A-B")) {}

void FindOptions::addTo(QCommandLineParser& parser) const {
    parser.addOption(find);
    parser.addOption(baud);
    parser.addOption(stations);
}

bool isFindCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Takes "--find DEVICE" and "--find=DEVICE"; comparing seven characters with the equals
        // sign keeps a longer option such as "--finder" from matching.
        if (std::strcmp(argv[i], "--find") == 0 || std::strncmp(argv[i], "--find=", 7) == 0) {
            return true;
        }
    }
    return false;
}

int runFindCommand(int argc, char** argv, const TrafficLogOpener& openLog) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kt4400r-tool"));
    QCommandLineParser parser;
    const FindOptions options;
    options.addTo(parser);
    const QCommandLineOption trafficLog = CommandExchanges::trafficLogOption();
    parser.addOption(trafficLog);
    // parse only reports an error, where QCommandLineParser::process would print it and exit by
    // itself, so failCommand keeps control of the message and status.
    if (!parser.parse(QCoreApplication::arguments())) {
        return failCommand(parser.errorText());
    }
    // Without options the plan keeps its defaults: all the offered rates and no station range,
    // which means the quick find.
    FindPlan plan;
    if (parser.isSet(options.baud)) {
        const auto bauds = parseBaudList(parser.value(options.baud));
        if (!bauds) {
            return failCommand(
                QStringLiteral("--baud takes rates from 2400, 4800, 9600, 19200, 38400, "
                               "not '%1'")
                    .arg(parser.value(options.baud)));
        }
        plan.bauds = *bauds;
    }
    if (parser.isSet(options.stations)) {
        plan.stations = parseStationRange(parser.value(options.stations));
        if (!plan.stations) {
            return failCommand(QStringLiteral("--stations takes A-B within 1-247, not '%1'")
                                   .arg(parser.value(options.stations)));
        }
    }

    const QString device = parser.value(options.find);
    // The device path is returned whatever port number is asked for.
    CommControl comm([device](int) { return device; });
    // Created before the port opens, so that the tracker sees the opening and the log holds the
    // first probe.
    CommandExchanges exchanges(comm);
    if (const auto failure = exchanges.logAsAsked(parser, trafficLog, openLog)) {
        return failCommand(*failure);
    }
    // front() is valid because parseBaudList refuses an empty list and the default plan has rates.
    comm.setSettings(QStringLiteral("%1,N,8,1").arg(plan.bauds.front()));
    if (!comm.setPortOpen(true)) {
        return failCommand(QStringLiteral("cannot open %1").arg(device));
    }
    Finder finder(comm, &exchanges.tracker());
    int instruments = 0;
    QObject::connect(&finder, &Finder::found, [&instruments](const Found& find) {
        // Garbled answers are hints for the operator: they are not counted, so a search that
        // brings only these ends with status 1. An exception reply does count, since a station
        // sent it.
        if (find.answer == Answer::SeveralAtOnce) {
            printLine(stderr, QStringLiteral("kt4400r-tool: several instruments answered at once "
                                             "at %1 baud; scan the stations one by one with "
                                             "--stations 1-247")
                                  .arg(find.baud));
            return;
        }
        if (find.answer == Answer::WrongSettings) {
            printLine(stderr, QStringLiteral("kt4400r-tool: station %1 at %2 baud: bytes that are "
                                             "no proper reply (wrong line settings?)")
                                  .arg(find.station)
                                  .arg(find.baud));
            return;
        }
        ++instruments;
        // The dash keeps three columns in each line, as in "7 9600 -". The information is filled
        // in last, so a percent sign in it is not taken for a placeholder.
        const QString info = find.deviceInfo.isEmpty() ? QStringLiteral("-") : find.deviceInfo;
        printLine(stdout, QStringLiteral("%1 %2 %3").arg(find.station).arg(find.baud).arg(info));
    });
    int status = kNothingFound;
    QObject::connect(&finder, &Finder::ended, [&](FindEnd end) {
        // Losing the line fails the command even when instruments have already been printed.
        if (end == FindEnd::LineLost || end == FindEnd::PortClosed) {
            status = failCommand(QStringLiteral("%1 went away during the search").arg(device));
        } else {
            status = instruments > 0 ? kFound : kNothingFound;
        }
        QCoreApplication::exit(status);
    });
    // When start returns false the event loop is not entered, and the status is 1 unless the ended
    // handler has already set another.
    if (!finder.start(plan)) {
        return status;
    }
    QCoreApplication::exec();
    return status;
}

} // namespace kt::find
