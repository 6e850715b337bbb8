#pragma once

#include <QString>
#include <QStringList>

namespace kt {

// The device that port number `commPort` (COM1 = 1) stands for right now: on Linux the path in
// the environment variable KT4400R_COMn when it is set, otherwise the n-th serial port that the
// system lists, in natural order of device path; on Windows COMn itself. Empty when there is none.
QString resolvePortDevice(int commPort);

// The devices that COM1 to COM`count` stand for right now (an empty text where there is none),
// from one look at the system's ports.
QStringList resolvePortDevices(int count);

// Natural order of device paths: /dev/ttyS2 before /dev/ttyS10.
bool naturalLess(const QString& a, const QString& b);

} // namespace kt
