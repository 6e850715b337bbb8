#pragma once

#include "calibration/calibration_run.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <functional>
#include <optional>

namespace kt::calibration {

// `--calibrate DEVICE --stations LIST (--reference-station N | --reference T,H,L,M) [--baud B]
// [--tolerance T,H,L,M] [--settle SECONDS] [--no-adjust] [--certificates DIR] [--record DB]
// [--record-server URI] [--bench NAME]`: a calibration without a window.
struct CalibrateOptions {
    QCommandLineOption calibrate;
    QCommandLineOption stations;
    QCommandLineOption referenceStation;
    QCommandLineOption reference;
    QCommandLineOption baud;
    QCommandLineOption tolerance;
    QCommandLineOption settle;
    QCommandLineOption noAdjust;
    QCommandLineOption certificates;
    QCommandLineOption record;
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

// Takes the ended calibration to the record and the certificates; what went wrong, in one line,
// or none. May be empty.
using CalibrationHook =
    std::function<std::optional<QString>(const CalibrationRun&, const CalibrationOutputs&)>;

// Whether the command line asks for a calibration without a window.
bool isCalibrateCommand(int argc, char** argv);

// Calibrates the instruments on the device the command line names and prints one CSV line per
// instrument and reading, header first; what the operator must know about a reading (a refused
// correction, an error that grew) goes to stderr, and the progress too when stderr is a
// terminal. With --certificates the program runs as a QGuiApplication on the offscreen
// platform, for the certificates' fonts, with no display. Exit status: 0 when every instrument
// passes as left (as found with --no-adjust), 1 when one fails or does not answer or the hook
// cannot keep the run, 2 when the device cannot be opened, the line goes away or the command line
// is wrong (one line on stderr).
int runCalibrateCommand(int argc, char** argv, const CalibrationHook& hook);

} // namespace kt::calibration
