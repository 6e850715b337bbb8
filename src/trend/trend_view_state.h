#pragma once

#include "trend/column_reduction.h"
#include "trend/series_store.h"

#include <array>
#include <optional>

namespace kt::trend {

// How much of the session the time axis shows while it follows the readings.
enum class FollowedSpan { LastMinute, LastTenMinutes, LastHour, WholeSession };

// What a trend shows, without drawing it: the span of time in view, whether it follows the
// newest reading over the chosen span or stays where the operator zoomed or dragged it to,
// whether it is paused, and the two markers.
class TrendViewState {
public:
    // The least span the time axis shows while following, so that a session of one read still
    // has a width.
    static constexpr TimeMs kLeastFollowedMs = 10'000;
    // The least span zooming in reaches: two reads at the fastest polling.
    static constexpr TimeMs kLeastZoomedMs = 100;

    void setFollowedSpan(FollowedSpan span);
    FollowedSpan followedSpan() const { return followedSpan_; }
    // Follows the readings again, unpaused.
    void follow();
    // Freezes the span in view; the readings go on being collected.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    bool following() const { return following_ && !paused_; }

    // Shows `span` and stops following, as dragging the time axis does.
    void showSpan(TimeSpan span);
    // Scales the span in view by `factor` about the instant `at` (below 1 zooms in) and stops
    // following; a span shorter than kLeastZoomedMs is not reached.
    void zoom(TimeMs at, double factor);
    // While following: the chosen span up to the newest read, or the whole session while it is
    // shorter than that; the last kLeastFollowedMs up to `now` with no read yet.
    void followReads(std::optional<ReadTimes> reads, TimeMs now);
    TimeSpan spanInView() const { return view_; }

    void setMarkers(TimeMs first, TimeMs second);
    void clearMarkers();
    // The first placing sets the first marker, the second the other; after that the nearer one
    // moves.
    void placeMarker(TimeMs at);
    const std::array<std::optional<TimeMs>, 2>& markers() const { return markers_; }
    // From the earlier marker to the later one, both marked instants in it.
    std::optional<TimeSpan> markedSpan() const;

private:
    FollowedSpan followedSpan_ = FollowedSpan::LastTenMinutes;
    bool following_ = true;
    bool paused_ = false;
    TimeSpan view_;
    std::array<std::optional<TimeMs>, 2> markers_;
    int nextMarker_ = 0;
};

} // namespace kt::trend
