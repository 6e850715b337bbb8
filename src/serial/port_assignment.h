#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace kt {

// The port numbers of the port list: COM1 to COM25.
inline constexpr int kComNumbers = 25;
// Startup looks for its port (COM1, at the first position) among all entries of the port list
// but the last.
inline constexpr int kStartupSearchedPorts = kComNumbers - 1;

// A serial port as the system lists it.
struct SystemPort {
    QString location;
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool usb = false;
};

// A device named for one port number from outside (the environment), with an optional name for
// what it is, such as the virtual instrument.
struct PortOverride {
    QString device;
    QString name;
};

// What one port number stands for: its device (empty for none) and the words that say what the
// device is.
struct ComAssignment {
    QString device;
    QString description;
    QString manufacturer;
    QString serialNumber;
    QString name;

    // "/dev/ttyUSB0 · FT232R USB UART · FTDI · A50285BI", or "no device".
    QString tooltip() const;
};

// Turns a device path into the file it stands for, so that a link and its target count as one
// device; the path itself when it names nothing.
using CanonicalPath = std::function<QString(const QString& path)>;

// The device of every port number, COM1 first: a number with an override keeps it; the listed
// ports, in natural order of device path and leaving out those an override already names, fill
// the other numbers in turn.
QList<ComAssignment> assignComNumbers(const QMap<int, PortOverride>& overrides,
                                      QList<SystemPort> listed, const CanonicalPath& canonical,
                                      int count = kComNumbers);

// Natural order of device paths: /dev/ttyS2 before /dev/ttyS10.
bool naturalLess(const QString& a, const QString& b);

} // namespace kt
