// The calibration procedure in the program, on its own port against the virtual chamber: what
// the run records besides the command's CSV, the stages in their order, and its end when the
// port closes under it or was never open.

#include "calibration/calibrator.h"
#include "controller/line_lease.h"
#include "serial/comm_control.h"
#include "sim_process.h"

#include <QTest>

#include <optional>
#include <vector>

using namespace kt::calibration;
using namespace std::chrono_literals;

namespace {

// A calibrator on its own port, opened at 9600 on `device`, with what it reports recorded. It
// borrows the line through a lease, as in the window, which gets it back when the run ends.
struct CalibratorOnLine {
    explicit CalibratorOnLine(const QString& device)
        : comm([device](int) { return device; }),
          lease(
              comm, [] { return false; }, [] { return false; }),
          calibrator(comm) {
        comm.setSettings(QStringLiteral("9600,N,8,1"));
        comm.setRThreshold(1);
        QObject::connect(&calibrator, &Calibrator::stageEntered,
                         [this](Stage stage) { stages.push_back(stage); });
        QObject::connect(&calibrator, &Calibrator::ended, [this](CalibrationEnd end) {
            lease.giveBack(kt::LineHolder::Calibration);
            ending = end;
        });
    }
    // Lends the calibrator the line (when it may be lent) and starts the run.
    bool start(const CalibrationPlan& plan) {
        lease.take(kt::LineHolder::Calibration);
        return calibrator.start(plan);
    }
    bool waitForEnd(int ms = 30000) {
        return QTest::qWaitFor([this] { return ending.has_value(); }, ms);
    }

    kt::CommControl comm;
    kt::LineLease lease;
    Calibrator calibrator;
    std::vector<Stage> stages;
    std::optional<CalibrationEnd> ending;
};

CalibrationPlan planFor(std::vector<int> stations, int reference) {
    CalibrationPlan plan;
    plan.stations = std::move(stations);
    plan.reference.station = reference;
    plan.settle = 1s;
    return plan;
}

} // namespace

class TstCalibrator : public QObject {
    Q_OBJECT

private slots:
    void recordsTheWholeRun() {
        SimProcess sim;
        QVERIFY2(
            sim.start({"--chamber", "--stations", "2,5", "--sensor-error", "2:0.25,0,0,-0.40"}),
            qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        QVERIFY(line.comm.setPortOpen(true));
        QVERIFY(line.start(planFor({2}, 5)));
        QVERIFY(line.waitForEnd());
        QCOMPARE(*line.ending, CalibrationEnd::Completed);
        QCOMPARE(line.stages, (std::vector<Stage>{Stage::DeviceInfo, Stage::SettlingAsFound,
                                                  Stage::Adjusting, Stage::SettlingAsLeft}));

        const CalibrationRun& run = line.calibrator.run();
        QCOMPARE(run.device, sim.linkPath());
        QCOMPARE(run.baud, 9600);
        QCOMPARE(run.settleSeconds, 1);
        QVERIFY(run.adjusted);
        QVERIFY(run.startedAtMs <= run.endedAtMs);
        QCOMPARE(run.reference.stationDeviceInfo, QStringLiteral("KT4400R-005"));
        QCOMPARE(run.instruments.size(), std::size_t(1));
        const InstrumentResult& instrument = run.instruments.front();
        QCOMPARE(instrument.deviceInfo, QStringLiteral("KT4400R-002"));
        QCOMPARE(instrument.verdict, Verdict::Pass);
        // The scaling factor is recorded, never written.
        QCOMPARE(instrument.scalingFactorAsFound, std::optional<double>(1.0));
        QCOMPARE(instrument.scalingFactorAsLeft, std::optional<double>(1.0));
        QCOMPARE(instrument.readings.size(), std::size_t(4));
        const ReadingResult& temperature = instrument.readings[0];
        QCOMPARE(temperature.correction.written, std::optional<double>(-0.25));
        QVERIFY(temperature.correction.confirmed);
        QCOMPARE(temperature.correctionAfter, std::optional<double>(-0.25));
        // Nothing to write where the reading is right already.
        QCOMPARE(instrument.readings[1].correction.written, std::optional<double>());
        QCOMPARE(instrument.readings[3].correction.written, std::optional<double>(0.40));
        // The port is back at its receive settings.
        QCOMPARE(line.comm.rThreshold(), 1);
    }

    // The tab's way: the proposals wait for the operator, and only a yes writes them.
    void confirmsBeforeWriting_data() {
        QTest::addColumn<bool>("write");
        QTest::newRow("written") << true;
        QTest::newRow("declined") << false;
    }
    void confirmsBeforeWriting() {
        QFETCH(bool, write);
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "2,5", "--sensor-error", "2:0.25,0,0,0"}),
                 qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        bool proposed = false;
        QObject::connect(&line.calibrator, &Calibrator::correctionsProposed,
                         [&proposed] { proposed = true; });
        QVERIFY(line.comm.setPortOpen(true));
        CalibrationPlan plan = planFor({2}, 5);
        plan.confirm = true;
        QVERIFY(line.start(plan));
        QVERIFY(QTest::qWaitFor([&proposed] { return proposed; }, 30000));
        QCOMPARE(line.stages.back(), Stage::Confirming);
        const ReadingResult& waiting = line.calibrator.run().instruments.front().readings[0];
        QCOMPARE(waiting.correction.proposed, std::optional<double>(-0.25));
        QCOMPARE(waiting.correction.written, std::optional<double>());
        // Nothing is written, nor does the run end, until the operator answers.
        QTest::qWait(300);
        QVERIFY(line.calibrator.running());

        line.calibrator.confirmCorrections(write);
        QVERIFY(line.waitForEnd());
        QCOMPARE(*line.ending, CalibrationEnd::Completed);
        const CalibrationRun& run = line.calibrator.run();
        const InstrumentResult& instrument = run.instruments.front();
        QCOMPARE(run.adjusted, write);
        QCOMPARE(instrument.readings[0].correction.written,
                 write ? std::optional<double>(-0.25) : std::optional<double>());
        QCOMPARE(instrument.readings[0].asLeft.has_value(), write);
        // Declined, the instrument is judged as found: its 0.25 error is within 0.5.
        QCOMPARE(instrument.verdict, Verdict::Pass);
        QCOMPARE(line.stages.back(), write ? Stage::SettlingAsLeft : Stage::Confirming);
    }

    void endsWithThePort_data() {
        QTest::addColumn<bool>("openFirst");
        QTest::addColumn<CalibrationEnd>("end");
        QTest::newRow("closed under it") << true << CalibrationEnd::PortClosed;
        QTest::newRow("never open") << false << CalibrationEnd::NotOpen;
    }
    void endsWithThePort() {
        QFETCH(bool, openFirst);
        QFETCH(CalibrationEnd, end);
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "2,5"}), qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        if (openFirst) {
            QVERIFY(line.comm.setPortOpen(true));
            QVERIFY(line.start(planFor({2}, 5)));
            QTRY_VERIFY(line.stages.size() >= 2); // polling
            line.comm.setPortOpen(false);
            // At once, not at the end of a reply window.
            QVERIFY(line.ending.has_value());
        } else {
            QVERIFY(!line.start(planFor({2}, 5)));
        }
        QCOMPARE(*line.ending, end);
        QVERIFY(!line.calibrator.running());
    }
};

QTEST_GUILESS_MAIN(TstCalibrator)
#include "tst_calibrator.moc"
