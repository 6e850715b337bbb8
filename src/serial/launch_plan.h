#pragma once

#include "serial/port_assignment.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kt {

// Whether ./run starts the virtual instrument beside the window.
enum class SimulatorChoice {
    WhenNoAdapter, // the default: only when no USB serial adapter is present
    Always,        // --sim
    Never,         // --hardware
};

// A USB serial adapter is present when /dev/serial/by-id holds an entry or the system lists a
// USB port.
bool adapterPresent(const QList<SystemPort>& listed, const QStringList& byIdEntries);

// The port number the virtual instrument takes, 0 for none: COM1 when it stands in for absent
// hardware, else the first number after the ports in use, so that it never takes the place of
// real hardware.
int simulatorPort(SimulatorChoice choice, bool adapter, const QList<ComAssignment>& assignments);

// The line that tells the operator what a port number stands for:
// "COM1 /dev/ttyUSB0 (FT232R USB UART)", "COM2 virtual instrument"; empty for a number without
// a device.
QString portLine(int number, const ComAssignment& assignment);

} // namespace kt
