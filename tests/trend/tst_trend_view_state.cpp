// What a trend shows, without drawing it: the span that follows the readings, zooming, pausing
// and following again, and the two markers.
#include "trend/trend_view_state.h"

#include <QTest>

using kt::trend::FollowedSpan;
using kt::trend::ReadTimes;
using kt::trend::TimeMs;
using kt::trend::TimeSpan;
using kt::trend::TrendViewState;

// Checks the trend's view state with plain numbers: each test builds its own TrendViewState, makes
// calls on it and compares the span or markers it then reports. Spans are half-open, so a span
// that ends with a read has its end one millisecond after that read. A test with a _data slot runs
// once per row of that table and fetches the columns by name. The two types declared to Qt here
// are column types, which QTest can store and fetch only as known meta-types.
Q_DECLARE_METATYPE(FollowedSpan)
Q_DECLARE_METATYPE(std::optional<TimeMs>)

namespace {

// 2026-01-01 00:00:00 UTC.
constexpr TimeMs kBase = 1'767'225'600'000;
// The expected values are written in terms of this constant and move with it. The rows below hold
// while it is at least as long as the 3,001 ms session and no longer than the 65,001 ms one.
constexpr TimeMs kLeast = TrendViewState::kLeastFollowedMs;

QString spanText(TimeSpan span) {
    return QStringLiteral("[%1, %2)").arg(span.from - kBase).arg(span.to - kBase);
}

void compareSpans(TimeSpan actual, TimeSpan expected) {
    // QVERIFY2 returns from this helper only: after a mismatch the caller runs on, with the test
    // already marked as failed. The line reported is this one, so the message carries both spans.
    QVERIFY2(actual.from == expected.from && actual.to == expected.to,
             qPrintable(QStringLiteral("%1, expected %2 (ms from the base)")
                            .arg(spanText(actual), spanText(expected))));
}

} // namespace

class TestTrendViewState : public QObject {
    Q_OBJECT

private slots:
    void followingShowsTheChosenSpanOrTheWholeShorterSession_data() {
        QTest::addColumn<FollowedSpan>("chosen");
        QTest::addColumn<TimeMs>("first");
        QTest::addColumn<TimeMs>("last");
        QTest::addColumn<TimeMs>("from");
        QTest::addColumn<TimeMs>("to");
        const TimeMs hour = 3'600'000;
        // The end is the last read plus 1, so that the read itself lies inside. The start is
        // counted back from that end and so falls before the first read.
        QTest::newRow("one read: the least span up to it")
            << FollowedSpan::LastTenMinutes << kBase << kBase << kBase + 1 - kLeast << kBase + 1;
        QTest::newRow("a session shorter than the span: all of it")
            << FollowedSpan::LastTenMinutes << kBase << kBase + 65'000 << kBase << kBase + 65'001;
        // 65,001 - 60,000 = 5,001: the minute is measured back from the end, and the start of the
        // session falls out of view.
        QTest::newRow("a session longer than the span: the span up to the last read")
            << FollowedSpan::LastMinute << kBase << kBase + 65'000 << kBase + 5'001
            << kBase + 65'001;
        QTest::newRow("a session as long as the span")
            << FollowedSpan::LastHour << kBase << kBase + hour - 1 << kBase << kBase + hour;
        QTest::newRow("the whole session") << FollowedSpan::WholeSession << kBase
                                           << kBase + 5 * hour << kBase << kBase + 5 * hour + 1;
        // The least span applies to the whole session too: 3,001 ms are widened to the left, with
        // the end unmoved.
        QTest::newRow("the whole session, shorter than the least span")
            << FollowedSpan::WholeSession << kBase << kBase + 3'000 << kBase + 3'001 - kLeast
            << kBase + 3'001;
    }
    void followingShowsTheChosenSpanOrTheWholeShorterSession() {
        QFETCH(FollowedSpan, chosen);
        QFETCH(TimeMs, first);
        QFETCH(TimeMs, last);
        QFETCH(TimeMs, from);
        QFETCH(TimeMs, to);
        TrendViewState state;
        state.setFollowedSpan(chosen);
        // Now is half a second after the last read, so a span ending at now instead of at the last
        // read would not match.
        state.followReads(ReadTimes{first, last}, last + 500);
        compareSpans(state.spanInView(), {from, to});
    }

    void withNoReadTheLeastSpanUpToNow() {
        TrendViewState state;
        // With no read to include, the end is now itself, without the extra millisecond.
        state.followReads(std::nullopt, kBase);
        compareSpans(state.spanInView(), {kBase - kLeast, kBase});
    }

    // p pauses, u unpauses, z zooms, d drags, f follows, c chooses a span.
    void followingStopsAndStartsAgain_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("following");
        QTest::addColumn<bool>("paused");
        QTest::newRow("at first") << "" << true << false;
        QTest::newRow("paused") << "p" << false << true;
        QTest::newRow("unpaused") << "pu" << true << false;
        QTest::newRow("zoomed") << "z" << false << false;
        QTest::newRow("dragged") << "d" << false << false;
        // Unpausing does not resume following here, because the zoom made during the pause still
        // holds.
        QTest::newRow("zoomed while paused, then unpaused") << "pzu" << false << false;
        QTest::newRow("zoomed, then followed") << "zf" << true << false;
        QTest::newRow("paused, then followed") << "pf" << true << false;
        // Choosing a span also starts following again, even after a drag.
        QTest::newRow("dragged, then a span chosen") << "dc" << true << false;
    }
    void followingStopsAndStartsAgain() {
        QFETCH(QString, steps);
        QFETCH(bool, following);
        QFETCH(bool, paused);
        TrendViewState state;
        state.followReads(ReadTimes{kBase, kBase + 20'000}, kBase + 20'000);
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'p':
                state.setPaused(true);
                break;
            case 'u':
                state.setPaused(false);
                break;
            case 'z':
                state.zoom(kBase + 10'000, 0.5);
                break;
            case 'd':
                state.showSpan({kBase + 1'000, kBase + 6'000});
                break;
            case 'f':
                state.follow();
                break;
            case 'c':
                state.setFollowedSpan(FollowedSpan::LastMinute);
                break;
            default:
                QFAIL(qPrintable(QStringLiteral("no step %1").arg(step)));
            }
        }
        QCOMPARE(state.following(), following);
        QCOMPARE(state.paused(), paused);
        // New reads move the span only while following.
        const TimeSpan before = state.spanInView();
        // The new last read would put the end at 90,001. No stopped span ends there (the drag ends
        // at 6,000, the pause at 20,001), so the end alone tells whether the view moved.
        state.followReads(ReadTimes{kBase, kBase + 90'000}, kBase + 90'000);
        QCOMPARE(state.spanInView().to == kBase + 90'001, following);
        if (!following) {
            compareSpans(state.spanInView(), before);
        }
    }

    void zoomScalesTheSpanAboutAnInstant_data() {
        QTest::addColumn<TimeMs>("at");
        QTest::addColumn<double>("factor");
        QTest::addColumn<TimeMs>("from");
        QTest::addColumn<TimeMs>("to");
        // Each edge's distance from the instant is multiplied by the factor: 50,000 on either side
        // becomes 25,000, giving 25,000 to 75,000.
        QTest::newRow("in, about the middle")
            << TimeMs{50'000} << 0.5 << TimeMs{25'000} << TimeMs{75'000};
        QTest::newRow("in, about the left edge") << TimeMs{0} << 0.5 << TimeMs{0} << TimeMs{50'000};
        QTest::newRow("in, two wheel steps")
            << TimeMs{0} << 0.85 * 0.85 << TimeMs{0} << TimeMs{72'250};
        // 30,000 on the left becomes 60,000 and 70,000 on the right becomes 140,000, hence -30,000
        // and 170,000.
        QTest::newRow("out, about a third")
            << TimeMs{30'000} << 2.0 << TimeMs{-30'000} << TimeMs{170'000};
        // The factor asks for nine tenths of the least width. Such a zoom is refused whole: the
        // span stays 100,000 long rather than shrinking to the least.
        QTest::newRow("not below the least span")
            << TimeMs{50'000} << TrendViewState::kLeastZoomedMs / 100'000.0 * 0.9 << TimeMs{0}
            << TimeMs{100'000};
    }
    void zoomScalesTheSpanAboutAnInstant() {
        QFETCH(TimeMs, at);
        QFETCH(double, factor);
        QFETCH(TimeMs, from);
        QFETCH(TimeMs, to);
        TrendViewState state;
        state.showSpan({kBase, kBase + 100'000});
        state.zoom(kBase + at, factor);
        compareSpans(state.spanInView(), {kBase + from, kBase + to});
        QVERIFY(!state.following());
    }

    void markersArePlacedInTurnThenTheNearerMoves_data() {
        QTest::addColumn<QList<TimeMs>>("placed");
        QTest::addColumn<std::optional<TimeMs>>("first");
        QTest::addColumn<std::optional<TimeMs>>("second");
        const std::optional<TimeMs> none;
        QTest::newRow("one") << QList<TimeMs>{1'000} << std::optional<TimeMs>(1'000) << none;
        QTest::newRow("two") << QList<TimeMs>{1'000, 5'000} << std::optional<TimeMs>(1'000)
                             << std::optional<TimeMs>(5'000);
        // Markers keep the order in which they were placed, not the order of their times.
        QTest::newRow("two, the later first")
            << QList<TimeMs>{5'000, 1'000} << std::optional<TimeMs>(5'000)
            << std::optional<TimeMs>(1'000);
        // 4,000 is 3,000 away from the first marker and 1,000 from the second, so the second
        // moves.
        QTest::newRow("a third nearer the second")
            << QList<TimeMs>{1'000, 5'000, 4'000} << std::optional<TimeMs>(1'000)
            << std::optional<TimeMs>(4'000);
        QTest::newRow("a third nearer the first")
            << QList<TimeMs>{1'000, 5'000, 2'000} << std::optional<TimeMs>(2'000)
            << std::optional<TimeMs>(5'000);
        // Both markers are 2,000 away, and the tie goes to the first.
        QTest::newRow("a third halfway moves the first")
            << QList<TimeMs>{1'000, 5'000, 3'000} << std::optional<TimeMs>(3'000)
            << std::optional<TimeMs>(5'000);
    }
    void markersArePlacedInTurnThenTheNearerMoves() {
        QFETCH(QList<TimeMs>, placed);
        QFETCH(std::optional<TimeMs>, first);
        QFETCH(std::optional<TimeMs>, second);
        TrendViewState state;
        for (const TimeMs at : placed) {
            state.placeMarker(at);
        }
        QCOMPARE(state.markers()[0], first);
        QCOMPARE(state.markers()[1], second);
        QCOMPARE(state.markedSpan().has_value(), first && second);
        if (first && second) {
            // Both marked instants in the span.
            compareSpans(*state.markedSpan(),
                         {std::min(*first, *second), std::max(*first, *second) + 1});
        }
    }

    void clearedMarkersArePlacedFromTheFirstAgain() {
        TrendViewState state;
        // Both places are filled, so a clear that emptied just one of them would show in the
        // checks below.
        state.setMarkers(1'000, 5'000);
        state.clearMarkers();
        QVERIFY(!state.markedSpan());
        state.placeMarker(7'000);
        QCOMPARE(state.markers()[0], std::optional<TimeMs>(7'000));
        QCOMPARE(state.markers()[1], std::optional<TimeMs>());
    }
};

// No application object is made: the state needs neither a window nor an event loop.
QTEST_APPLESS_MAIN(TestTrendViewState)
#include "tst_trend_view_state.moc"
