#include "port_resolver.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace kt {

bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype iEnd = i;
            qsizetype jEnd = j;
            while (iEnd < a.size() && a[iEnd].isDigit()) {
                ++iEnd;
            }
            while (jEnd < b.size() && b[jEnd].isDigit()) {
                ++jEnd;
            }
            const unsigned long long numA = a.mid(i, iEnd - i).toULongLong();
            const unsigned long long numB = b.mid(j, jEnd - j).toULongLong();
            if (numA != numB) {
                return numA < numB;
            }
            i = iEnd;
            j = jEnd;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

namespace {

QString environmentDevice(int commPort) {
    const QByteArray variable = "KT4400R_COM" + QByteArray::number(commPort);
    return qEnvironmentVariable(variable.constData());
}

QStringList systemPortLocations() {
    QStringList locations;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        locations << info.systemLocation();
    }
    std::sort(locations.begin(), locations.end(), naturalLess);
    return locations;
}

QString deviceFor(int commPort, const QStringList& locations) {
#ifdef Q_OS_WIN
    Q_UNUSED(locations);
    return QStringLiteral("COM%1").arg(commPort);
#else
    const QString configured = environmentDevice(commPort);
    if (!configured.isEmpty()) {
        return configured;
    }
    return commPort <= locations.size() ? locations[commPort - 1] : QString();
#endif
}

} // namespace

QString resolvePortDevice(int commPort) {
    if (commPort < 1) {
        return {};
    }
    return deviceFor(commPort, systemPortLocations());
}

QStringList resolvePortDevices(int count) {
    const QStringList locations = systemPortLocations();
    QStringList devices;
    for (int port = 1; port <= count; ++port) {
        devices << deviceFor(port, locations);
    }
    return devices;
}

} // namespace kt
