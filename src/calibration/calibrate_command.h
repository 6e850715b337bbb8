#pragma once

#include "calibration/calibration_run.h"
#include "find/command_exchanges.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <functional>
#include <optional>

namespace kt::calibration {

// `--calibrate DEVICE --stations LIST (--reference-station N [--reference-serial SERIAL] |
// --reference T,H,L,M [--standard FILE]) [--serials STATION=SERIAL,...] [--baud B]
// [--tolerance T,H,L,M] [--decision simple|guarded] [--settle SECONDS]
// [--adjust all|failed|none] [--no-adjust] [--operator NAME] [--lab-name TEXT]
// [--lab-address TEXT] [--interval-months N] [--customer TEXT] [--place TEXT]
// [--condition TEXT] [--authoriser NAME] [--certificates DIR] [--record DB]
// [--record-server URI] [--bench NAME] [--traffic-log FILE]`: a calibration without a window.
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
    QCommandLineOption serials;
    QCommandLineOption referenceSerial;
    QCommandLineOption decision;
    QCommandLineOption standard;
    QCommandLineOption operatorName;
    QCommandLineOption labName;
    QCommandLineOption labAddress;
    QCommandLineOption intervalMonths;
    QCommandLineOption customer;
    QCommandLineOption place;
    QCommandLineOption condition;
    QCommandLineOption authoriser;
    QCommandLineOption noRecord;
    QCommandLineOption recordServer;
    QCommandLineOption bench;

    CalibrateOptions();
    // All of them, for the command's own parser.
    void addTo(QCommandLineParser& parser) const;
    // Those the window's parser does not have already, for its --help.
    void addOwnTo(QCommandLineParser& parser) const;
};

// Where the command was asked to keep what the calibration ended with.
struct CalibrationOutputs {
    std::optional<QString> certificatesDir;
    // The record given; none: the tool's own record file, as the window keeps.
    std::optional<QString> recordPath;
    // No record at all, and so no certificate.
    bool noRecord = false;
    // The shared record's server and the bench's name given; none: the remembered ones.
    std::optional<QString> recordServer;
    std::optional<QString> benchName;
};

// What the command asks of the record, which lies above it. Each may be empty.
struct CalibrationHooks {
    // The reference station's latest valid calibration by its serial number, within
    // `months` of `day`, in the record the outputs name (none with no record).
    std::function<std::optional<ReferenceCalibration>(
        const QString& serial, const CalibrationOutputs& outputs, int months, const QDate& day)>
        referenceCalibration;
    // The operator's name as entered in the window, never the login name; may be empty.
    std::function<QString()> enteredOperator;
    // Before the first request: what would keep the run from being kept in the record and the
    // certificates, in one line, or none (a run that could not be kept does not start).
    std::function<std::optional<QString>(const CalibrationOutputs&)> prepare;
    // Once prepared: what records the run's exchanges as the window's are recorded (null when
    // nothing does).
    std::function<exchange::Observer*()> exchanges;
    // Takes the ended calibration, aborted or not, to the record and the certificates; what
    // went wrong, in one line, or none.
    std::function<std::optional<QString>(const CalibrationRun&)> keep;
};

// Whether the command line asks for a calibration without a window.
bool isCalibrateCommand(int argc, char** argv);

// Calibrates the instruments on the device the command line names and prints one CSV line per
// instrument and reading, header first; what the operator must know about a reading (a refused
// correction, an error that grew) goes to stderr, and the progress too when stderr is a
// terminal. With --certificates the program runs as a QGuiApplication on the offscreen
// platform, for the certificates' fonts, with no display. Exit status: 0 when every instrument
// passes as left (as found with --no-adjust), 1 when one fails (a conditional verdict counts
// as failing) or does not answer, the reference station does not answer ("参考站无应答") or the
// hook cannot keep the run, 2 when the device cannot be opened, the line goes away or the
// command line is wrong (one line on stderr).
// SIGINT or SIGTERM stops the run as the tab's stop does (after the write on the line and its
// read-back): it says so, lists per instrument the corrections it changed (before, sent, echoed
// and confirmed or not) and exits with 1. Every run that ended before its as-left comparison is
// kept by the hook as aborted, with what it reached.
// With --traffic-log every exchange is appended to FILE, opened by `openLog`.
int runCalibrateCommand(int argc, char** argv, const CalibrationHooks& hooks,
                        const find::TrafficLogOpener& openLog);

} // namespace kt::calibration
