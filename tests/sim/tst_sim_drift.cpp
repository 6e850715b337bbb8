// The virtual instrument's drifting readings (--drift): a first-order approach to a target
// that moves every hold, with bounded noise.
#include "drift.h"

#include <QTest>

#include <cmath>

using kt::sim::SettlingCourse;

namespace {

// A hold of 40 s is ten time constants of 4 s, so at its end only e^-10, about 0.005 %, of the way
// to the target is left.
constexpr SettlingCourse kCourse{100.0, 0.0, 50.0, 40.0, 4.0, 0.5, 7};

// The approach from `from` towards `target` after `seconds`, as the test expects it.
double expectedApproach(double from, double target, double seconds) {
    // After one time constant 1/e of the distance, about 37 %, remains.
    return target + (from - target) * std::exp(-seconds / kCourse.timeConstantSeconds);
}

} // namespace

class TestSimDrift : public QObject {
    Q_OBJECT

private slots:
    void settles_data() {
        // The targets come from the code under test, so these rows check the path between targets,
        // not the targets themselves.
        const double target0 = kt::sim::settlingTarget(kCourse, 0);
        const double target1 = kt::sim::settlingTarget(kCourse, 1);
        const double endOfFirstHold = expectedApproach(kCourse.start, target0, 40.0);
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("expected");
        QTest::newRow("at the start") << 0.0 << kCourse.start;
        QTest::newRow("one time constant in: 63 % of the way")
            << 4.0 << expectedApproach(kCourse.start, target0, 4.0);
        QTest::newRow("settled at the end of the hold") << 39.999 << endOfFirstHold;
        // The same value as just before the change: a new target must bend the course, not make it
        // jump.
        QTest::newRow("the new target, from where the last hold ended") << 40.0 << endOfFirstHold;
        QTest::newRow("one time constant towards the new target")
            << 44.0 << expectedApproach(endOfFirstHold, target1, 4.0);
        // Eight hours are 28800 s, or 720 holds of 40 s, so slot 720 is current and 39 s old.
        QTest::newRow("long after: at the hold's target")
            << 3600.0 * 8 + 39.0 << kt::sim::settlingTarget(kCourse, 720);
    }
    void settles() {
        QFETCH(double, seconds);
        QFETCH(double, expected);
        const double settled = kt::sim::settledValue(kCourse, seconds);
        QVERIFY2(
            std::abs(settled - expected) < 1e-3,
            qPrintable(
                QStringLiteral("%1 s: %2, expected %3").arg(seconds).arg(settled).arg(expected)));
    }

    void targetsStayInTheirRangeAndMove() {
        // Below every possible target, so the first comparison cannot fail.
        double previous = -1;
        for (std::int64_t slot = 0; slot < 200; ++slot) {
            const double target = kt::sim::settlingTarget(kCourse, slot);
            QVERIFY(target >= kCourse.lowestTarget && target <= kCourse.highestTarget);
            QVERIFY(target != previous);
            previous = target;
        }
    }

    // The 2000 reads, 0.05 s apart, cover 100 s and so cross two changes of target. Noise is the
    // drifting value less the settled one at the same moment.
    void noiseIsSmallAndPresent() {
        int differing = 0;
        for (int read = 0; read < 2000; ++read) {
            const double seconds = read * 0.05;
            const double offset =
                kt::sim::driftingValue(kCourse, seconds) - kt::sim::settledValue(kCourse, seconds);
            QVERIFY(std::abs(offset) <= kCourse.noise);
            // Offsets under a hundredth of the bound count as no noise; more than half of the
            // reads must exceed that.
            differing += std::abs(offset) > kCourse.noise / 100 ? 1 : 0;
        }
        QVERIFY(differing > 1000);
    }
};

QTEST_APPLESS_MAIN(TestSimDrift)
#include "tst_sim_drift.moc"
