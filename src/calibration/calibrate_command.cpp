/*
 * Runs a whole calibration without a window and turns its outcome into printed lines and an exit
 * status. The command line becomes one plan first; the traffic log and the hook's preparation
 * follow, then the port is opened, and only then does a Calibrator start. Its ended signal is
 * where the results are printed, the run is handed to the hook and the event loop is told to exit.
 * A completed run's CSV goes to stdout and the remarks to stderr, so the CSV can be piped on.
 * SIGINT and SIGTERM join the same path by stopping the calibrator.
 */
#include "calibrate_command.h"

#include "calibration/calibration_csv.h"
#include "calibration/calibrator.h"
#include "calibration/comparison_rules.h"
#include "core/command_output.h"
#include "find/find_plan.h"
#include "serial/comm_control.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <variant>

namespace kt::calibration {

namespace {

// These two are the exit statuses that the help text of --calibrate promises to scripts, so the
// numbers and that text change together.
constexpr int kAllPass = 0;
constexpr int kSomeFail = 1;
constexpr int kLongestSettleSeconds = 3600;

// "T,H,L,M": four numbers, each above `least`.
std::optional<PerQuantity> parseFour(const QString& text, double least) {
    // An empty field still counts as a part: "1,,3,4" has four parts and is refused below, because
    // an empty text is no number, while "1,2,3" is refused here.
    const QStringList parts = text.split(u',');
    if (parts.size() != kQuantityCount) {
        return std::nullopt;
    }
    PerQuantity values{};
    for (int i = 0; i < kQuantityCount; ++i) {
        bool ok = false;
        const double value = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < least) {
            return std::nullopt;
        }
        values[static_cast<std::size_t>(i)] = value;
    }
    return values;
}

// What the operator must know about each instrument beyond the CSV's figures.
void printNotes(const CalibrationRun& run) {
    // Goes to stderr, after the CSV. An instrument that did not answer gets one line in place of
    // notes on its readings.
    for (const InstrumentResult& instrument : run.instruments) {
        if (!instrument.answered) {
            printLine(
                stderr,
                QStringLiteral("kt4400r-tool: station %1 does not answer").arg(instrument.station));
            continue;
        }
        for (const ReadingResult& reading : instrument.readings) {
            for (const QString& note : readingNotes(reading)) {
                printLine(stderr, QStringLiteral("kt4400r-tool: station %1 %2: %3")
                                      .arg(instrument.station)
                                      .arg(QString::fromLatin1(csvWord(reading.quantity)), note));
            }
        }
    }
}

// What a run that ended early left in each instrument: one line per instrument whose
// corrections were written, with each value before, the value sent and what the instrument
// confirmed.
void printWrittenCorrections(const CalibrationRun& run) {
    for (const InstrumentResult& instrument : run.instruments) {
        QStringList changes;
        for (const ReadingResult& reading : instrument.readings) {
            // `written` holds a value only when a correction was sent. The check below skips the
            // other readings and is what makes reading *correction.written further down valid.
            const CorrectionWrite& correction = reading.correction;
            if (!correction.written) {
                continue;
            }
            // The strongest evidence wins: a confirmed value is called confirmed whatever the echo
            // was, an echo alone gives "not read back", and neither gives "no echo", where the
            // instrument may or may not hold the new value.
            const QString state = correction.confirmed ? QStringLiteral("confirmed")
                                  : correction.echoed  ? QStringLiteral("not read back")
                                                       : QStringLiteral("no echo");
            // The four texts are filled in by one arg() call, so a percent sign inside one of them
            // cannot be taken for a placeholder of the next.
            changes << QStringLiteral("%1 %2 -> %3 (%4)")
                           .arg(QString::fromLatin1(csvWord(reading.quantity)),
                                valueText(reading.quantity, correction.before),
                                valueText(reading.quantity, *correction.written), state);
        }
        if (!changes.isEmpty()) {
            printLine(stderr, QStringLiteral("kt4400r-tool: station %1 corrections changed: %2")
                                  .arg(instrument.station)
                                  .arg(changes.join(QStringLiteral(", "))));
        }
    }
}

// SIGINT and SIGTERM, taken from a signal descriptor on the event loop instead of by a handler,
// so that the run ends as a stop does: after the write on the line, with what it wrote told.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> stop) {
        sigset_t stopping;
        sigemptyset(&stopping);
        sigaddset(&stopping, SIGINT);
        sigaddset(&stopping, SIGTERM);
        // Blocking has to come before signalfd(): a signal that is not blocked still takes its
        // default action and ends the process instead of waiting to be read from the descriptor.
        if (sigprocmask(SIG_BLOCK, &stopping, nullptr) != 0) {
            return;
        }
        fd_ = signalfd(-1, &stopping, SFD_NONBLOCK | SFD_CLOEXEC);
        if (fd_ < 0) {
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                         [this, stop = std::move(stop)] {
                             signalfd_siginfo info{};
                             // Each read takes one pending signal, and the descriptor is
                             // non-blocking, so the loop ends when none is left. SIGINT and
                             // SIGTERM pending together thus call stop() once; left unread, they
                             // would wake the notifier again and again.
                             while (::read(fd_, &info, sizeof info) == sizeof info) {
                             }
                             stop();
                         });
    }
    ~StopSignals() {
        // The notifier goes before the descriptor is closed, so that the event loop is never left
        // watching a closed descriptor, or another file that was given the same number.
        notifier_.reset();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Looks through the raw arguments, since it is needed before an application object exists.
// "--calibrate" and "--calibrate=DEVICE" both match; "--calibrated" does not, because the
// character after the name must be '='.
bool hasOption(int argc, char** argv, const char* option) {
    const std::size_t length = std::strlen(option);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0 ||
            (std::strncmp(argv[i], option, length) == 0 && argv[i][length] == '=')) {
            return true;
        }
    }
    return false;
}

// A certificate is drawn with the system's fonts, which only a QGuiApplication brings; on the
// offscreen platform it needs no display.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    // The platform is read when the QGuiApplication is constructed, so the variable has to be set
    // before that. The application keeps the reference to argc, which therefore has to outlive it.
    if (hasOption(argc, argv, "--certificates")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// What parse() makes of the command line. Its initial values, and those of the plan, stand for
// each option that is not given.
struct ParsedCalibration {
    CalibrationPlan plan;
    QString device;
    int baud = 9600;
    CalibrationOutputs outputs;
};

// Returns either the complete settings or the text of the first complaint, and opens or writes
// nothing itself. The order of the checks decides which complaint is shown when several apply.
std::variant<ParsedCalibration, QString> parse(const QCommandLineParser& parser,
                                               const CalibrateOptions& options) {
    ParsedCalibration parsed;
    parsed.device = parser.value(options.calibrate);
    const auto stations = find::parseStationList(parser.value(options.stations));
    if (!parser.isSet(options.stations) || !stations) {
        return QStringLiteral("--stations takes a list such as 1,3,5-7 within 1-247, not '%1'")
            .arg(parser.value(options.stations));
    }
    parsed.plan.stations = *stations;
    // Equal answers mean both options or neither, and a run needs exactly one source for its
    // reference values.
    if (parser.isSet(options.referenceStation) == parser.isSet(options.reference)) {
        return QStringLiteral("give one of --reference-station N and --reference T,H,L,M");
    }
    if (parser.isSet(options.referenceStation)) {
        const auto station = find::parseStationRange(parser.value(options.referenceStation));
        // The range parser also takes several stations, so the count is checked. A reference that
        // is itself being calibrated is refused: with --stations 1,3 a reference station 3 fails
        // here.
        if (!station || station->count() != 1 ||
            std::find(stations->begin(), stations->end(), station->first) != stations->end()) {
            return QStringLiteral("--reference-station takes one station within 1-247 that is "
                                  "not in --stations, not '%1'")
                .arg(parser.value(options.referenceStation));
        }
        parsed.plan.reference.station = station->first;
    } else {
        // The lowest finite double as the limit lets every finite number through, negative
        // temperatures included.
        const auto typed =
            parseFour(parser.value(options.reference), -std::numeric_limits<double>::max());
        if (!typed) {
            return QStringLiteral("--reference takes four numbers T,H,L,M, not '%1'")
                .arg(parser.value(options.reference));
        }
        parsed.plan.reference.typed = *typed;
    }
    if (parser.isSet(options.baud)) {
        const auto bauds = find::parseBaudList(parser.value(options.baud));
        // The list parser would take "9600,19200", but one run uses one rate, so any list without
        // exactly one entry is refused.
        if (!bauds || bauds->size() != 1) {
            return QStringLiteral("--baud takes one rate from 2400, 4800, 9600, 19200, 38400, "
                                  "not '%1'")
                .arg(parser.value(options.baud));
        }
        parsed.baud = bauds->front();
    }
    if (parser.isSet(options.tolerance)) {
        const auto tolerances = parseFour(parser.value(options.tolerance), 0.0);
        if (!tolerances) {
            return QStringLiteral("--tolerance takes four numbers T,H,L,M, none negative, "
                                  "not '%1'")
                .arg(parser.value(options.tolerance));
        }
        // Zero passes parseFour() with its limit of 0.0 and is caught here: "0.5,3,0,1" gets this
        // message, "0.5,3,-1,1" the one above.
        if (std::any_of(tolerances->begin(), tolerances->end(),
                        [](double tolerance) { return tolerance <= 0.0; })) {
            return QStringLiteral("--tolerance takes four numbers T,H,L,M, each above 0, not '%1'")
                .arg(parser.value(options.tolerance));
        }
        parsed.plan.rule.tolerances = *tolerances;
    }
    if (parser.isSet(options.settle)) {
        bool ok = false;
        const int seconds = parser.value(options.settle).toInt(&ok);
        // toInt() refuses fractions such as "1.5"; 0 and 3601 are whole but out of range.
        if (!ok || seconds < 1 || seconds > kLongestSettleSeconds) {
            return QStringLiteral("--settle takes whole seconds from 1 to %1, not '%2'")
                .arg(kLongestSettleSeconds)
                .arg(parser.value(options.settle));
        }
        parsed.plan.settle = std::chrono::seconds(seconds);
    }
    if (parser.isSet(options.adjust)) {
        const QString choice = parser.value(options.adjust);
        if (choice == QStringLiteral("all")) {
            parsed.plan.adjust = AdjustChoice::All;
        } else if (choice == QStringLiteral("failed")) {
            parsed.plan.adjust = AdjustChoice::Failed;
        } else if (choice == QStringLiteral("none")) {
            parsed.plan.adjust = AdjustChoice::None;
        } else {
            return QStringLiteral("--adjust takes all, failed or none, not '%1'").arg(choice);
        }
    }
    // Comes after --adjust so that it wins: "--adjust all --no-adjust" writes no corrections. A
    // wrong word for --adjust is still refused first.
    if (parser.isSet(options.noAdjust)) {
        parsed.plan.adjust = AdjustChoice::None;
    }
    if (parser.isSet(options.certificates)) {
        parsed.outputs.certificatesDir = parser.value(options.certificates);
    }
    if (parser.isSet(options.record)) {
        parsed.outputs.recordPath = parser.value(options.record);
    }
    return parsed;
}

} // namespace

// The defaults named in these descriptions are text only; none is registered with its option.
// parse() asks isSet() and otherwise leaves the initial value, so a changed default has to be
// changed in both places. An option without a value name, such as --no-adjust, is a plain flag.
CalibrateOptions::CalibrateOptions()
    : calibrate(QStringLiteral("calibrate"),
                QStringLiteral("Calibrate the instruments on DEVICE against a reference without a "
                               "window; prints one CSV line per instrument and reading. Exit "
                               "status 0 when every instrument passes, 1 when one fails or does "
                               "not answer, 2 when DEVICE cannot be opened."),
                QStringLiteral("DEVICE")),
      stations(QStringLiteral("stations"),
               QStringLiteral("With --calibrate: the instruments to calibrate, such as 1,3,5-7."),
               QStringLiteral("LIST")),
      referenceStation(QStringLiteral("reference-station"),
                       QStringLiteral("With --calibrate: the reference instrument's station on "
                                      "the same line."),
                       QStringLiteral("N")),
      reference(QStringLiteral("reference"),
                QStringLiteral("With --calibrate: the reference's values instead, in C, %Rh, "
                               "Lux and %."),
                QStringLiteral("T,H,L,M")),
      baud(QStringLiteral("baud"),
           QStringLiteral("With --calibrate: the line's baud rate (default 9600)."),
           QStringLiteral("B")),
      tolerance(QStringLiteral("tolerance"),
                QStringLiteral("With --calibrate: the tolerances (default 0.5,3,10,1)."),
                QStringLiteral("T,H,L,M")),
      settle(QStringLiteral("settle"),
             QStringLiteral("With --calibrate: the settling window in seconds (default 10)."),
             QStringLiteral("SECONDS")),
      noAdjust(QStringLiteral("no-adjust"),
               QStringLiteral("With --calibrate: compare as found only, write nothing (the same "
                              "as --adjust none).")),
      adjust(QStringLiteral("adjust"),
             QStringLiteral("With --calibrate: which readings to correct: all (the default), "
                            "failed (only those that fail as found) or none."),
             QStringLiteral("all|failed|none")),
      certificates(QStringLiteral("certificates"),
                   QStringLiteral("With --calibrate: write the certificates into DIR."),
                   QStringLiteral("DIR")),
      record(QStringLiteral("record"),
             QStringLiteral("With --calibrate: keep the calibration in the record DB."),
             QStringLiteral("DB")) {}

// Adds the three options that another command's parser may already have, then the rest.
// QCommandLineParser refuses a second option of the same name, so such a parser calls addOwnTo()
// alone; values are looked up by name, so parse() works either way.
void CalibrateOptions::addTo(QCommandLineParser& parser) const {
    for (const QCommandLineOption* option : {&stations, &baud, &record}) {
        parser.addOption(*option);
    }
    addOwnTo(parser);
}

void CalibrateOptions::addOwnTo(QCommandLineParser& parser) const {
    for (const QCommandLineOption* option : {&calibrate, &referenceStation, &reference, &tolerance,
                                             &settle, &noAdjust, &adjust, &certificates}) {
        parser.addOption(*option);
    }
}

bool isCalibrateCommand(int argc, char** argv) {
    return hasOption(argc, argv, "--calibrate");
}

// Every failure before the calibrator starts returns directly through failCommand(). The locals
// are destroyed in reverse order, so the application, made first, outlives the port, the
// calibrator and the signal notifier.
int runCalibrateCommand(int argc, char** argv, const CalibrationHook& hook,
                        const find::TrafficLogOpener& openLog) {
    const auto app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kt4400r-tool"));
    QCommandLineParser parser;
    const CalibrateOptions options;
    options.addTo(parser);
    const QCommandLineOption trafficLog = find::CommandExchanges::trafficLogOption();
    parser.addOption(trafficLog);
    // parse() only reports an error, where process() would print it and end the program itself, so
    // a wrong option ends through failCommand() like the other failures.
    if (!parser.parse(QCoreApplication::arguments())) {
        return failCommand(parser.errorText());
    }
    const auto parsed = parse(parser, options);
    if (const auto* why = std::get_if<QString>(&parsed)) {
        return failCommand(*why);
    }
    const ParsedCalibration& calibration = std::get<ParsedCalibration>(parsed);

    const QString device = calibration.device;
    // The port number is ignored: whichever one is asked for, the answer is the device from the
    // command line.
    CommControl comm([device](int) { return device; });
    find::CommandExchanges exchanges(comm);
    if (const auto failure = exchanges.logAsAsked(parser, trafficLog, openLog)) {
        return failCommand(*failure);
    }
    // A run that could not keep its record or certificates does not start.
    if (const auto unkeepable = hook.prepare ? hook.prepare(calibration.outputs) : std::nullopt) {
        return failCommand(*unkeepable);
    }
    // Added before the port is opened, so that the recorder is in place for the run's first
    // exchange.
    if (exchange::Observer* recorder = hook.exchanges ? hook.exchanges() : nullptr) {
        exchanges.tracker().addObserver(recorder);
    }
    comm.setSettings(QStringLiteral("%1,N,8,1").arg(calibration.baud));
    if (!comm.setPortOpen(true)) {
        return failCommand(QStringLiteral("cannot open %1").arg(device));
    }
    Calibrator calibrator(comm, &exchanges.tracker());
    // Progress is for someone watching. With stderr sent to a file, only the notes and errors are
    // left in it.
    if (::isatty(STDERR_FILENO) == 1) {
        QObject::connect(&calibrator, &Calibrator::progressed, [](const QString& text) {
            printLine(stderr, QStringLiteral("kt4400r-tool: ") + text);
        });
    }
    // Declared after the calibrator it refers to, so it is destroyed first and no signal can reach
    // a calibrator that is gone.
    const StopSignals stopSignals([&calibrator] { calibrator.stop(AbortReason::Terminated); });
    int status = kSomeFail;
    // Whether the hook kept the run; what it could not keep is said.
    const auto kept = [&hook](const CalibrationRun& run) {
        // Without a keep hook there is nothing to fail, and the run counts as kept.
        const std::optional<QString> unkept = hook.keep ? hook.keep(run) : std::nullopt;
        if (unkept) {
            printLine(stderr, QStringLiteral("kt4400r-tool: ") + *unkept);
        }
        return !unkept;
    };
    // Connected before start(), because the run may end within that call. The lambda sets `status`
    // by reference, and the function returns it once the loop is over.
    QObject::connect(&calibrator, &Calibrator::ended, [&](CalibrationEnd end) {
        const CalibrationRun& run = calibrator.run();
        // An aborted run prints no CSV, only the reason and whatever corrections it had already
        // written.
        if (run.aborted) {
            status = kSomeFail;
            if (end == CalibrationEnd::ReferenceSilent) {
                printLine(stderr,
                          QStringLiteral("kt4400r-tool: the reference station %1 does not "
                                         "answer (参考站无应答): the calibration is aborted")
                              .arg(*calibration.plan.reference.station));
            } else if (end == CalibrationEnd::ImplausibleReference) {
                printLine(stderr, QStringLiteral("kt4400r-tool: implausible --reference, nothing "
                                                 "written: ") +
                                      calibrator.endNote());
            } else if (end == CalibrationEnd::Stopped) {
                printLine(stderr, QStringLiteral("kt4400r-tool: the calibration was stopped "
                                                 "(已中止) before its as-left comparison"));
            } else {
                // Every end not named above is reported as the device having gone, with
                // failCommand()'s status in place of kSomeFail.
                status =
                    failCommand(QStringLiteral("%1 went away during the calibration").arg(device));
            }
            printWrittenCorrections(run);
            // The result is not needed, as the status already tells of a failure; the call is made
            // so that an aborted run is handed to the hook too.
            kept(run);
            QCoreApplication::exit(status);
            return;
        }
        printLine(stdout, calibrationCsvHeader());
        for (const QString& line : calibrationCsvLines(run)) {
            printLine(stdout, line);
        }
        printNotes(run);
        // Worked out first but tested second: kept(run) stands left of the && below, so a run with
        // a failing instrument is still kept. The other order would skip it.
        const bool allPass =
            std::all_of(run.instruments.begin(), run.instruments.end(),
                        [](const InstrumentResult& each) { return each.verdict == Verdict::Pass; });
        // A run whose record or certificates could not be kept has not done its work.
        status = kept(run) && allPass ? kAllPass : kSomeFail;
        QCoreApplication::exit(status);
    });
    if (!calibrator.start(calibration.plan)) {
        return failCommand(QStringLiteral("%1 is not open").arg(device));
    }
    // If the run ended inside start(), its exit() call came before any event loop and had no
    // effect, so exec() would wait for an end that has already passed. The status is set by then.
    if (calibrator.running()) {
        QCoreApplication::exec();
    }
    return status;
}

} // namespace kt::calibration
