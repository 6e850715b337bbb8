#pragma once

#include "calibration/calibration_run.h"
#include "find/command_exchanges.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <functional>
#include <optional>

namespace kt::calibration {

// `--calibrate DEVICE --stations LIST (--reference-station N | --reference T,H,L,M) [--baud B]
// [--tolerance T,H,L,M] [--settle SECONDS] [--adjust all|failed|none] [--no-adjust]
// [--certificates DIR] [--record DB] [--traffic-log FILE]`:
// a calibration without a window.
struct CalibrateOptions {
    QCommandLineOption calibrate;
    QCommandLineOption stations;
    QCommandLineOption referenceStation;
    QCommandLineOption reference;
    QCommandLineOption baud;
    QCommandLineOption tolerance;
    QCommandLineOption settle;
    QCommandLineOption noAdjust;
    QCommandLineOption adjust;
    QCommandLineOption certificates;
    QCommandLineOption record;

    CalibrateOptions();
    // All of them, for the command's own parser.
    void addTo(QCommandLineParser& parser) const;
    // Those the window's parser does not have already, for its --help.
    void addOwnTo(QCommandLineParser& parser) const;
};

// Where the command was asked to keep what the calibration ended with.
struct CalibrationOutputs {
    std::optional<QString> certificatesDir;
    std::optional<QString> recordPath;
};

// Takes the calibration to the record and the certificates: `prepare` before the first request
// (a run that could not be kept does not start), `keep` once it has ended, aborted or not; each
// says what went wrong, in one line, or none. Either may be empty.
// `exchanges`, once prepared, gives what records the run's exchanges as the window's are
// recorded (null when nothing does).
struct CalibrationHook {
    std::function<std::optional<QString>(const CalibrationOutputs&)> prepare;
    std::function<exchange::Observer*()> exchanges;
    std::function<std::optional<QString>(const CalibrationRun&)> keep;
};

// Whether the command line asks for a calibration without a window.
bool isCalibrateCommand(int argc, char** argv);

// Calibrates the instruments on the device the command line names and prints one CSV line per
// instrument and reading, header first; what the operator must know about a reading (a refused
// correction, an error that grew) goes to stderr, and the progress too when stderr is a
// terminal. With --certificates the program runs as a QGuiApplication on the offscreen
// platform, for the certificates' fonts, with no display. Exit status: 0 when every instrument
// passes as left (as found with --no-adjust), 1 when one fails or does not answer, the reference
// station does not answer ("参考站无应答") or the hook cannot keep the run, 2 when the device
// cannot be opened, the line goes away or the command line is wrong (one line on stderr).
// SIGINT or SIGTERM stops the run as the tab's stop does (after the write on the line and its
// read-back): it says so, lists per instrument the corrections it changed (before, sent, echoed
// and confirmed or not) and exits with 1. Every run that ended before its as-left comparison is
// kept by the hook as aborted, with what it reached.
// With --traffic-log every exchange is appended to FILE, opened by `openLog`.
int runCalibrateCommand(int argc, char** argv, const CalibrationHook& hook,
                        const find::TrafficLogOpener& openLog);

} // namespace kt::calibration
