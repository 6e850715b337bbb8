/*
 * Works out which device each COM number stands for by handing environment overrides and the
 * listed serial ports to assignComNumbers. Nothing is cached: each lookup reads the environment
 * and the port list again, so two calls may differ when a device is plugged in between them.
 */
#include "port_resolver.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace kt {

QList<SystemPort> listedSystemPorts() {
    QList<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.append({info.systemLocation(), info.description(), info.manufacturer(),
                      info.serialNumber(), info.hasVendorIdentifier()});
    }
    return ports;
}

QMap<int, PortOverride> environmentOverrides() {
    QMap<int, PortOverride> overrides;
    for (int number = 1; number <= kComNumbers; ++number) {
        const QByteArray variable = "KT4400R_COM" + QByteArray::number(number);
        const QString device = qEnvironmentVariable(variable.constData());
        if (!device.isEmpty()) {
            overrides.insert(number, {device, qEnvironmentVariable(variable + "_NAME")});
        }
    }
    return overrides;
}

QList<ComAssignment> currentComAssignments(const QList<SystemPort>& listed) {
    return assignComNumbers(environmentOverrides(), listed, [](const QString& path) {
        // Links are followed to the real file, so that two names of one device compare equal.
        // canonicalFilePath is empty when the file does not exist, and the path then stands for
        // itself.
        const QString target = QFileInfo(path).canonicalFilePath();
        return target.isEmpty() ? path : target;
    });
}

QString resolvePortDevice(int commPort) {
    // COM1 is at index 0, so 0 and negative numbers must be turned away before the subtraction.
    if (commPort < 1 || commPort > kComNumbers) {
        return {};
    }
    return currentComAssignments().at(commPort - 1).device;
}

QStringList portTooltips(int count) {
    const QList<ComAssignment> assignments = currentComAssignments();
    QStringList tips;
    for (int number = 1; number <= count; ++number) {
        tips << (number <= assignments.size() ? assignments[number - 1].tooltip()
                                              : ComAssignment{}.tooltip());
    }
    return tips;
}

} // namespace kt
