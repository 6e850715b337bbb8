#pragma once

#include "find/command_exchanges.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace kt::find {

// `--find DEVICE [--baud B[,B...]] [--stations A-B] [--traffic-log FILE]`: the search without a
// window.
struct FindOptions {
    QCommandLineOption find;
    QCommandLineOption baud;
    QCommandLineOption stations;

    FindOptions();
    void addTo(QCommandLineParser& parser) const;
};

// Whether the command line asks for the search without a window.
bool isFindCommand(int argc, char** argv);

// Runs the search on the device the command line names and prints one line per instrument
// found, "station baud device-information". Exit status: 0 with a find, 1 with none, 2 when
// the device cannot be opened, the line goes away or the command line is wrong (one line on
// stderr). With --traffic-log every probe is appended to FILE, opened by `openLog`.
int runFindCommand(int argc, char** argv, const TrafficLogOpener& openLog);

} // namespace kt::find
