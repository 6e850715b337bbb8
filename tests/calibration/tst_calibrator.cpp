// The calibration procedure in the program, on its own port against the virtual chamber: what
// the run records besides the command's CSV, the stages in their order, and its end when the
// port closes under it or was never open.

#include "calibration/calibrator.h"
#include "controller/line_lease.h"
#include "exchange/exchange_tracker.h"
#include "exchange/system_clock.h"
#include "serial/comm_control.h"
#include "serial/comm_line_view.h"
#include "sim_process.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

using namespace kt::calibration;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<kt::calibration::AbortReason>)

namespace {

// Every exchange the tracker saw end, and every write it saw checked.
struct SeenExchanges : kt::exchange::Observer {
    void exchangeEnded(const kt::exchange::Ended& ended) override { ends.push_back(ended); }
    void writeChecked(const kt::exchange::Confirmation& confirmation) override {
        checks.push_back(confirmation);
    }
    std::vector<kt::exchange::Ended> ends;
    std::vector<kt::exchange::Confirmation> checks;
};

// A calibrator on its own port, opened at 9600 on `device`, with what it reports recorded. It
// borrows the line through a lease, as in the window, which gets it back when the run ends, and
// its exchanges are followed by a tracker, as the main window's are.
struct CalibratorOnLine {
    explicit CalibratorOnLine(const QString& device)
        : comm([device](int) { return device; }), lineView(comm), tracker(lineView, clock),
          lease(
              comm, [] { return false; }, [] { return false; }),
          calibrator(comm, &tracker) {
        tracker.addObserver(&seen);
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
    kt::CommLineView lineView;
    kt::exchange::SystemClock clock;
    kt::exchange::Tracker tracker;
    SeenExchanges seen;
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

        // Every request went through the tracker with the calibration's purposes, and each
        // write was confirmed by its read-back there too.
        std::set<kt::exchange::Purpose> purposes;
        for (const kt::exchange::Ended& ended : line.seen.ends) {
            purposes.insert(ended.request.purpose);
            QCOMPARE(ended.outcome, kt::exchange::Outcome::Ok);
        }
        QCOMPARE(purposes,
                 (std::set<kt::exchange::Purpose>{kt::exchange::Purpose::CalibrationDeviceInfo,
                                                  kt::exchange::Purpose::CalibrationRead,
                                                  kt::exchange::Purpose::CalibrationWrite,
                                                  kt::exchange::Purpose::CalibrationReadBack}));
        const auto writes =
            std::count_if(line.seen.ends.begin(), line.seen.ends.end(), [](const auto& ended) {
                return ended.request.purpose == kt::exchange::Purpose::CalibrationWrite;
            });
        QCOMPARE(writes, 2);
        QCOMPARE(line.seen.checks.size(), std::size_t(2));
        QVERIFY(line.seen.checks.front().confirmed);
    }

    // A correction applied the other way makes the error grow: the correction as found is
    // written back, confirmed by read-back, and the reading compared once more.
    void restoresACorrectionThatMadeItWorse() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "2,5", "--sensor-error", "2:0.40,0,0,0",
                            "--reversed-correction", "2"}),
                 qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        QVERIFY(line.comm.setPortOpen(true));
        QVERIFY(line.start(planFor({2}, 5)));
        QVERIFY(line.waitForEnd(60000));
        QCOMPARE(*line.ending, CalibrationEnd::Completed);
        const InstrumentResult& instrument = line.calibrator.run().instruments.front();
        const ReadingResult& temperature = instrument.readings[0];
        QVERIFY(temperature.errorGrew);
        QCOMPARE(temperature.correction.before, 0.0);
        QCOMPARE(temperature.correction.written, std::optional<double>(-0.40));
        QCOMPARE(temperature.correction.restored, std::optional<double>(0.0));
        QVERIFY(temperature.correction.restoreConfirmed);
        QCOMPARE(temperature.correctionAfter, std::optional<double>(0.0));
        QVERIFY(temperature.asLeft.has_value());
        QCOMPARE(temperature.asLeft->error, 0.40);
        QCOMPARE(temperature.asLeft->verdict, Verdict::Pass);
        QCOMPARE(instrument.verdict, Verdict::Pass);
    }

    // An instrument that echoes a write only after its reply window: the late echo heads the
    // read-back's reply, and the correction it holds is confirmed, its echo seen.
    void lateEchoStillConfirms() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "2,5", "--sensor-error", "2:0.25,0,0,0",
                            "--echo-delay", "150"}),
                 qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        QVERIFY(line.comm.setPortOpen(true));
        QVERIFY(line.start(planFor({2}, 5)));
        QVERIFY(line.waitForEnd());
        QCOMPARE(*line.ending, CalibrationEnd::Completed);
        const CorrectionWrite& correction =
            line.calibrator.run().instruments.front().readings[0].correction;
        QCOMPARE(correction.written, std::optional<double>(-0.25));
        QVERIFY(correction.echoed);
        QVERIFY2(correction.confirmed, qPrintable(correction.refusal));
        QCOMPARE(line.calibrator.run().instruments.front().verdict, Verdict::Pass);
    }

    // No reply from the reference station: nothing is compared, and the run is no calibration.
    void endsWhenTheReferenceIsSilent() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "2"}), qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        QVERIFY(line.comm.setPortOpen(true));
        QVERIFY(line.start(planFor({2}, 5)));
        QVERIFY(line.waitForEnd());
        QCOMPARE(*line.ending, CalibrationEnd::ReferenceSilent);
        QCOMPARE(line.calibrator.run().aborted,
                 std::optional<AbortReason>(AbortReason::ReferenceSilent));
        QCOMPARE(line.stages, std::vector<Stage>{Stage::DeviceInfo});
        QVERIFY(line.calibrator.run().instruments.front().readings.empty());
    }

    // --adjust failed: only the readings that fail as found are corrected.
    void correctsOnlyFailedReadings() {
        SimProcess sim;
        QVERIFY2(
            sim.start({"--chamber", "--stations", "2,5", "--sensor-error", "2:0.25,0,0,-2.00"}),
            qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        QVERIFY(line.comm.setPortOpen(true));
        CalibrationPlan plan = planFor({2}, 5);
        plan.adjust = kt::calibration::AdjustChoice::Failed;
        QVERIFY(line.start(plan));
        QVERIFY(line.waitForEnd());
        QCOMPARE(*line.ending, CalibrationEnd::Completed);
        QCOMPARE(line.calibrator.run().aborted, std::optional<AbortReason>());
        const InstrumentResult& instrument = line.calibrator.run().instruments.front();
        QCOMPARE(instrument.readings[0].asFound.verdict, Verdict::Pass);
        QCOMPARE(instrument.readings[0].correction.written, std::optional<double>());
        QCOMPARE(instrument.readings[3].asFound.verdict, Verdict::Fail);
        QCOMPARE(instrument.readings[3].correction.written, std::optional<double>(2.00));
        QCOMPARE(instrument.verdict, Verdict::Pass);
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
        QTest::addColumn<std::optional<AbortReason>>("aborted");
        QTest::newRow("closed under it") << true << CalibrationEnd::PortClosed
                                         << std::optional<AbortReason>(AbortReason::PortClosed);
        // Never started: nothing to keep.
        QTest::newRow("never open")
            << false << CalibrationEnd::NotOpen << std::optional<AbortReason>();
    }
    void endsWithThePort() {
        QFETCH(bool, openFirst);
        QFETCH(CalibrationEnd, end);
        QFETCH(std::optional<AbortReason>, aborted);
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
        QCOMPARE(line.calibrator.run().aborted, aborted);
        QVERIFY(!line.calibrator.running());
    }

    // A stop names its reason; a run that reached its end is not aborted.
    void aStopNamesItsReason() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "2,5"}), qPrintable(sim.failure()));
        CalibratorOnLine line(sim.linkPath());
        QVERIFY(line.comm.setPortOpen(true));
        QVERIFY(line.start(planFor({2}, 5)));
        QTRY_VERIFY(line.stages.size() >= 2); // polling
        line.calibrator.stop(AbortReason::WindowClosed);
        QVERIFY(line.waitForEnd());
        QCOMPARE(*line.ending, CalibrationEnd::Stopped);
        QCOMPARE(line.calibrator.run().aborted,
                 std::optional<AbortReason>(AbortReason::WindowClosed));
    }
};

QTEST_GUILESS_MAIN(TstCalibrator)
#include "tst_calibrator.moc"
