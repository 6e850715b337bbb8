/*
 * Gives out port numbers in two passes: overrides first take the numbers they name, then the
 * listed ports, sorted by naturalLess, fill the free ones. A set of canonical paths, shared by
 * both passes, keeps a listed port from appearing again under another path.
 */
#include "port_assignment.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace kt {

namespace {

// Keeps the last digit, so "000" becomes "0" and still compares as a number.
QStringView trimmedZeros(QStringView digits) {
    while (digits.size() > 1 && digits.front() == u'0') {
        digits = digits.mid(1);
    }
    return digits;
}

} // namespace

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
            // Compared by value without conversion, so any length of digits holds.
            const QStringView valueA = trimmedZeros(QStringView(a).mid(i, iEnd - i));
            const QStringView valueB = trimmedZeros(QStringView(b).mid(j, jEnd - j));
            // Without leading zeros the longer run is the larger number: for ttyS2 and ttyS10, "2"
            // has one digit and "10" two, so ttyS2 comes first. Only runs of equal length need
            // comparing digit by digit.
            if (valueA.size() != valueB.size()) {
                return valueA.size() < valueB.size();
            }
            if (const int order = valueA.compare(valueB); order != 0) {
                return order < 0;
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
    // At least one text is used up here, and the one with less left comes first. Remainders are
    // compared rather than whole lengths because zeros may have been skipped: "p01" and "p1" rank
    // as equal, neither less than the other.
    return a.size() - i < b.size() - j;
}

QString ComAssignment::tooltip() const {
    if (device.isEmpty()) {
        return QCoreApplication::translate("kt::ComAssignment", "no device");
    }
    QStringList parts{device};
    for (const QString& part : {name, description, manufacturer, serialNumber}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return parts.join(QStringLiteral(" · "));
}

namespace {

ComAssignment assignmentOf(const SystemPort& port, const QString& device) {
    return {device, port.description, port.manufacturer, port.serialNumber, {}};
}

} // namespace

QList<ComAssignment> assignComNumbers(const QMap<int, PortOverride>& overrides,
                                      QList<SystemPort> listed, const CanonicalPath& canonical,
                                      int count) {
    // Stable, so ports whose paths rank as equal keep the order in which the system listed them.
    std::stable_sort(listed.begin(), listed.end(), [](const SystemPort& a, const SystemPort& b) {
        return naturalLess(a.location, b.location);
    });
    QList<ComAssignment> assignments(count);
    QSet<QString> named;
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        // An override that is out of range or has no device is dropped, and its number stays free
        // for a listed port.
        if (it.key() < 1 || it.key() > count || it.value().device.isEmpty()) {
            continue;
        }
        const QString device = canonical(it.value().device);
        named.insert(device);
        // A device the system lists too is described as the system describes it.
        const auto same = std::find_if(listed.cbegin(), listed.cend(), [&](const SystemPort& p) {
            return canonical(p.location) == device;
        });
        ComAssignment assignment;
        if (same != listed.cend()) {
            // The path is kept as the override spells it, link or not; the canonical form serves
            // only for comparing.
            assignment = assignmentOf(*same, it.value().device);
        } else {
            assignment.device = it.value().device;
        }
        assignment.name = it.value().name;
        assignments[it.key() - 1] = assignment;
    }
    int number = 1;
    for (const SystemPort& port : listed) {
        if (named.contains(canonical(port.location))) {
            continue;
        }
        // The number only moves forward, since all before it are taken. With an override on COM2,
        // two other listed ports get COM1 and COM3.
        while (number <= count && !assignments[number - 1].device.isEmpty()) {
            ++number;
        }
        if (number > count) {
            break;
        }
        assignments[number - 1] = assignmentOf(port, port.location);
        // Two listed paths that lead to the same file thus use up one number, not two.
        named.insert(canonical(port.location));
    }
    return assignments;
}

} // namespace kt
