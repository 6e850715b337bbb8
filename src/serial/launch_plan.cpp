/*
 * Pure functions over port lists: one looks for a USB adapter, one picks the simulator's number
 * from that answer and the assignments, one words a number's device. Entry n - 1 of the
 * assignments stands for COMn.
 */
#include "launch_plan.h"

#include <algorithm>

namespace kt {

bool adapterPresent(const QList<SystemPort>& listed, const QStringList& byIdEntries) {
    return !byIdEntries.isEmpty() ||
           std::any_of(listed.cbegin(), listed.cend(), [](const SystemPort& p) { return p.usb; });
}

int simulatorPort(SimulatorChoice choice, bool adapter, const QList<ComAssignment>& assignments) {
    if (choice == SimulatorChoice::Never || (choice == SimulatorChoice::WhenNoAdapter && adapter)) {
        return 0;
    }
    if (!adapter) {
        return 1;
    }
    // Gaps are passed over: with COM1 and COM3 in use out of 25, the answer is 4, not 2. With
    // COM25 in use no number is left, hence 0.
    int lastInUse = 0;
    for (int number = 1; number <= assignments.size(); ++number) {
        if (!assignments[number - 1].device.isEmpty()) {
            lastInUse = number;
        }
    }
    return lastInUse < assignments.size() ? lastInUse + 1 : 0;
}

QString portLine(int number, const ComAssignment& assignment) {
    if (assignment.device.isEmpty()) {
        return {};
    }
    const QString com = QStringLiteral("COM%1 ").arg(number);
    if (!assignment.name.isEmpty()) {
        return com + assignment.name;
    }
    if (assignment.description.isEmpty()) {
        return com + assignment.device;
    }
    return com + assignment.device + QStringLiteral(" (") + assignment.description + u')';
}

} // namespace kt
