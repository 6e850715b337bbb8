#pragma once

#include "serial/port_assignment.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kt {

// The system's side of the port numbers: KT4400R_COMn names the device of COMn and
// KT4400R_COMn_NAME, when set, says what it is; the serial ports the system lists fill the other
// numbers (see assignComNumbers).

// The ports the system lists now.
QList<SystemPort> listedSystemPorts();

// The overrides that the environment sets now, by port number.
QMap<int, PortOverride> environmentOverrides();

// What COM1 to COM25 stand for now, given the ports the system lists (one look at them).
QList<ComAssignment> currentComAssignments(const QList<SystemPort>& listed = listedSystemPorts());

// The device that port number `commPort` (COM1 = 1) stands for now; empty when there is none.
QString resolvePortDevice(int commPort);

// The tooltips of COM1 to COM`count`: each names its device and what it is.
QStringList portTooltips(int count);

} // namespace kt
