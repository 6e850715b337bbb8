// Which device each port number stands for, and what ./run makes of the ports: pure rules, with
// the system's port list given by each row.
#include "serial/launch_plan.h"
#include "serial/port_assignment.h"

#include <QTest>

using kt::ComAssignment;
using kt::PortOverride;
using kt::SimulatorChoice;
using kt::SystemPort;

namespace {

// "3=/tmp/sim" gives COM3 that device.
QMap<int, PortOverride> overridesOf(const QStringList& entries) {
    QMap<int, PortOverride> overrides;
    for (const QString& entry : entries) {
        // Splits at the first equals sign: for "3=/tmp/sim" it is at 1, which leaves "3" as the
        // number and "/tmp/sim" as the device. A repeated number keeps its last entry.
        const qsizetype equals = entry.indexOf(u'=');
        overrides.insert(entry.left(equals).toInt(), {entry.mid(equals + 1), {}});
    }
    return overrides;
}

QList<SystemPort> portsAt(const QStringList& locations) {
    QList<SystemPort> ports;
    for (const QString& location : locations) {
        // Only the path and the adapter mark are filled in. The mark depends on the letters USB in
        // the path, so /dev/ttyUSB0 is an adapter here, while /dev/ttyACM0 and /dev/ttyS0 are not.
        ports.append({location, {}, {}, {}, location.contains(u"USB")});
    }
    return ports;
}

// The one link of these rows: a by-id name of the first USB adapter.
QString canonical(const QString& path) {
    // Takes the place of a lookup in the file system, so the rows give the same result whatever
    // devices the machine has. Any other path stands for itself.
    return path == u"/dev/serial/by-id/usb-FTDI_A50285BI" ? QStringLiteral("/dev/ttyUSB0") : path;
}

// The devices of COM1 onwards, up to the last number that has one.
QStringList devicesOf(const QList<ComAssignment>& assignments) {
    QStringList devices;
    for (const ComAssignment& assignment : assignments) {
        devices << assignment.device;
    }
    // Only empty places at the end are dropped. A gap between two devices stays as an empty text,
    // so a device's position in the list still tells its number.
    while (!devices.isEmpty() && devices.last().isEmpty()) {
        devices.removeLast();
    }
    return devices;
}

} // namespace

class TestPortAssignment : public QObject {
    Q_OBJECT

private slots:
    void givesEveryDeviceOneNumber_data() {
        QTest::addColumn<QStringList>("overrides");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("devices");
        const QString sim = QStringLiteral("/tmp/kt4400r-sim");
        const QString usb0 = QStringLiteral("/dev/ttyUSB0");
        const QString s0 = QStringLiteral("/dev/ttyS0");
        // The list is given out of order on purpose. ttyS2 must come before ttyS10, which plain
        // text order would reverse.
        QTest::newRow("listed ports in natural order")
            << QStringList{} << QStringList{usb0, "/dev/ttyS10", "/dev/ttyS2", s0, "/dev/ttyACM0"}
            << QStringList{"/dev/ttyACM0", s0, "/dev/ttyS2", "/dev/ttyS10", usb0};
        QTest::newRow("an override on COM1 moves the adapter to COM2")
            << QStringList{"1=" + sim} << QStringList{usb0} << QStringList{sim, usb0};
        // COM2 is fixed by the override, so the sorted ports take the free numbers around it:
        // ttyS0 gets COM1 and ttyUSB0 gets COM3.
        QTest::newRow("an override in the middle: the listed ports flow round it")
            << QStringList{"2=" + sim} << QStringList{s0, usb0} << QStringList{s0, sim, usb0};
        QTest::newRow("a listed port named by an override is not listed again")
            << QStringList{"1=" + usb0} << QStringList{s0, usb0} << QStringList{usb0, s0};
        // The link leads to ttyUSB0, so that port gets no second number. COM3 keeps the path as
        // the override wrote it, ttyS0 takes COM1, and COM2 stays empty.
        QTest::newRow("a link to a listed port counts as that port")
            << QStringList{"3=/dev/serial/by-id/usb-FTDI_A50285BI"} << QStringList{usb0, s0}
            << QStringList{s0, QString(), "/dev/serial/by-id/usb-FTDI_A50285BI"};
        // The repeated ttyS0 takes a single number, the first one free after the two overrides.
        QTest::newRow("two overrides, one device listed twice")
            << QStringList{"1=" + sim, "2=/dev/pts/3"} << QStringList{s0, s0}
            << QStringList{sim, "/dev/pts/3", s0};
        // The numbers just outside both ends, 0 and 26, have no effect: the listed port still gets
        // COM1.
        QTest::newRow("an override outside COM1 to COM25 is ignored")
            << QStringList{"26=" + sim, "0=" + sim} << QStringList{s0} << QStringList{s0};
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{};
    }
    void givesEveryDeviceOneNumber() {
        QFETCH(QStringList, overrides);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, devices);
        const QList<ComAssignment> assignments =
            kt::assignComNumbers(overridesOf(overrides), portsAt(listed), canonical);
        // The result has an entry for every number, with or without a device, so entry i always
        // belongs to COM i + 1.
        QCOMPARE(assignments.size(), qsizetype(kt::kComNumbers));
        QCOMPARE(devicesOf(assignments), devices);
    }

    void moreListedPortsThanNumbersKeepTheFirst25() {
        QStringList listed;
        for (int n = 0; n < 30; ++n) {
            listed << QStringLiteral("/dev/ttyS%1").arg(n);
        }
        const auto assignments = kt::assignComNumbers({}, portsAt(listed), canonical);
        // The 30 paths are already in natural order, so the first 25 of them, ttyS0 to ttyS24, can
        // be compared directly. The other five get no number.
        QCOMPARE(devicesOf(assignments), listed.first(kt::kComNumbers));
    }

    void naturalOrderOfDevicePaths_data() {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        QTest::newRow("numbers by value") << "/dev/ttyS2"
                                          << "/dev/ttyS10";
        // The letters decide before any digits are looked at, so the 9 does not put ACM behind S0.
        QTest::newRow("ACM before S") << "/dev/ttyACM9"
                                      << "/dev/ttyS0";
        QTest::newRow("S before USB") << "/dev/ttyS31"
                                      << "/dev/ttyUSB0";
        QTest::newRow("a prefix first") << "/dev/ttyS"
                                        << "/dev/ttyS0";
        QTest::newRow("numbers inside the name") << "/dev/pts/2"
                                                 << "/dev/pts/12";
        // Twenty nines exceed what a 64-bit integer can hold, so a comparison that converted the
        // digits to one would fail here.
        QTest::newRow("longer numbers than 64 bits hold") << "/dev/ttyS1"
                                                          << "/dev/ttyS99999999999999999999";
    }
    void naturalOrderOfDevicePaths() {
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        // Sorting needs a strict order: if one path is less than the other, the reverse must be
        // false, and no path is less than itself.
        QVERIFY(kt::naturalLess(earlier, later));
        QVERIFY(!kt::naturalLess(later, earlier));
        QVERIFY(!kt::naturalLess(earlier, earlier));
    }

    void tooltipsSayWhatEachDeviceIs() {
        const SystemPort adapter{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI", true};
        const SystemPort uart{"/dev/ttyS0", "", "", "", false};
        QMap<int, PortOverride> overrides;
        overrides.insert(1, {"/tmp/kt4400r-sim", "virtual instrument"});
        // The override has no note of its own. The name, maker and serial number in the tooltip
        // come from the listed adapter that the link leads to, while the path shown stays the
        // link.
        overrides.insert(2, {"/dev/serial/by-id/usb-FTDI_A50285BI", ""});
        const auto assignments = kt::assignComNumbers(overrides, {uart, adapter}, canonical);
        QCOMPARE(assignments[0].tooltip(), QStringLiteral("/tmp/kt4400r-sim · virtual instrument"));
        QCOMPARE(assignments[1].tooltip(),
                 QStringLiteral("/dev/serial/by-id/usb-FTDI_A50285BI · FT232R USB UART · FTDI · "
                                "A50285BI"));
        // COM1 and COM2 are taken by overrides, so the plain port lands on COM3. Its empty fields
        // leave no stray separators in the tooltip.
        QCOMPARE(assignments[2].tooltip(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(assignments[3].tooltip(), QStringLiteral("no device"));

        // The override's note replaces the path in this line; without a note, the path is shown
        // with the port's description in brackets if it has one. A number without a device gives
        // an empty line.
        QCOMPARE(kt::portLine(1, assignments[0]), QStringLiteral("COM1 virtual instrument"));
        QCOMPARE(kt::portLine(2, assignments[1]),
                 QStringLiteral("COM2 /dev/serial/by-id/usb-FTDI_A50285BI (FT232R USB UART)"));
        QCOMPARE(kt::portLine(3, assignments[2]), QStringLiteral("COM3 /dev/ttyS0"));
        QCOMPARE(kt::portLine(4, assignments[3]), QString());
    }

    // ./run: the virtual instrument never takes the place of real hardware.
    void placesTheVirtualInstrument_data() {
        QTest::addColumn<SimulatorChoice>("choice");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("byId");
        // The COM number expected for the virtual instrument, or 0 when it is not to be placed.
        QTest::addColumn<int>("port");
        const QStringList none;
        const QStringList uart{"/dev/ttyS0"};
        const QStringList withAdapter{"/dev/ttyS0", "/dev/ttyUSB0"};
        const QStringList ftdi{"usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"};
        QTest::newRow("no adapter") << SimulatorChoice::WhenNoAdapter << uart << none << 1;
        QTest::newRow("an adapter listed")
            << SimulatorChoice::WhenNoAdapter << withAdapter << none << 0;
        // The port list shows only ttyS0, but the by-id name alone is enough to count as an
        // adapter, so the virtual instrument stays away.
        QTest::newRow("an adapter in by-id only")
            << SimulatorChoice::WhenNoAdapter << uart << ftdi << 0;
        QTest::newRow("--sim, no adapter") << SimulatorChoice::Always << uart << none << 1;
        // The two listed ports take COM1 and COM2, so the first free number is 3.
        QTest::newRow("--sim beside an adapter: after the real ports")
            << SimulatorChoice::Always << withAdapter << none << 3;
        QTest::newRow("--hardware, no adapter") << SimulatorChoice::Never << uart << none << 0;
        QTest::newRow("--hardware, an adapter")
            << SimulatorChoice::Never << withAdapter << ftdi << 0;
    }
    void placesTheVirtualInstrument() {
        QFETCH(SimulatorChoice, choice);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, byId);
        QFETCH(int, port);
        const QList<SystemPort> ports = portsAt(listed);
        const bool adapter = kt::adapterPresent(ports, byId);
        // No overrides are given, so the listed ports alone decide which numbers are taken.
        QCOMPARE(kt::simulatorPort(choice, adapter, kt::assignComNumbers({}, ports, canonical)),
                 port);
    }

    // The adapter and 30 other ports make 31 for 25 numbers, so none is free. Even when the
    // virtual instrument is always wanted, the answer is 0 and no real port gives way.
    void noRoomLeftForTheVirtualInstrument() {
        QStringList listed{"/dev/ttyUSB0"};
        for (int n = 0; n < 30; ++n) {
            listed << QStringLiteral("/dev/ttyS%1").arg(n);
        }
        const QList<SystemPort> ports = portsAt(listed);
        QCOMPARE(kt::simulatorPort(SimulatorChoice::Always, true,
                                   kt::assignComNumbers({}, ports, canonical)),
                 0);
    }
};

QTEST_MAIN(TestPortAssignment)
#include "tst_port_assignment.moc"
