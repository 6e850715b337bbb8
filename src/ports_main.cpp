// kt4400r-ports: what ./run needs to know of the serial ports before it opens the window.
//   kt4400r-ports plan [--sim | --hardware] [--by-id DIR]
//       prints the port number the virtual instrument takes, 0 for none
//   kt4400r-ports list
//       prints one line per port number in use with its device
#include "serial/launch_plan.h"
#include "serial/port_resolver.h"

#include <QDir>
#include <QTextStream>

namespace {

int usage() {
    QTextStream(stderr) << "usage: kt4400r-ports plan [--sim | --hardware] [--by-id DIR]\n"
                           "       kt4400r-ports list\n";
    return 2;
}

int plan(const QStringList& arguments) {
    kt::SimulatorChoice choice = kt::SimulatorChoice::WhenNoAdapter;
    QString byId = QStringLiteral("/dev/serial/by-id");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--sim") {
            choice = kt::SimulatorChoice::Always;
        } else if (arguments[i] == u"--hardware") {
            choice = kt::SimulatorChoice::Never;
        } else if (arguments[i] == u"--by-id" && i + 1 < arguments.size()) {
            byId = arguments[++i];
        } else {
            return usage();
        }
    }
    const QStringList entries =
        QDir(byId).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    const QList<kt::SystemPort> listed = kt::listedSystemPorts();
    const bool adapter = kt::adapterPresent(listed, entries);
    QTextStream(stdout) << kt::simulatorPort(choice, adapter, kt::currentComAssignments(listed))
                        << '\n';
    return 0;
}

int list() {
    const QList<kt::ComAssignment> assignments = kt::currentComAssignments();
    QTextStream out(stdout);
    for (int number = 1; number <= assignments.size(); ++number) {
        const QString line = kt::portLine(number, assignments[number - 1]);
        if (!line.isEmpty()) {
            out << line << '\n';
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (arguments.isEmpty()) {
        return usage();
    }
    const QString command = arguments.takeFirst();
    if (command == u"plan") {
        return plan(arguments);
    }
    if (command == u"list" && arguments.isEmpty()) {
        return list();
    }
    return usage();
}
