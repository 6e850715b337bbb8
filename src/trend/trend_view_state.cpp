/*
 * Keeps the time axis's span, computed from incoming reads or set by zooming and dragging.
 * followReads() replaces the span only while following and unpaused; showSpan() and zoom() end
 * following, and after follow() the next followReads() moves the span again. Spans end one past
 * their last instant, for reads and markers alike.
 */
#include "trend_view_state.h"

#include <algorithm>
#include <cmath>

namespace kt::trend {

namespace {

// 0 for the whole session.
TimeMs followedLength(FollowedSpan span) {
    switch (span) {
    case FollowedSpan::LastMinute:
        return 60'000;
    case FollowedSpan::LastTenMinutes:
        return 600'000;
    case FollowedSpan::LastHour:
        return 3'600'000;
    case FollowedSpan::WholeSession:
        break;
    }
    return 0;
}

TimeMs scaledAbout(TimeMs at, TimeMs time, double factor) {
    return at + static_cast<TimeMs>(std::llround(static_cast<double>(time - at) * factor));
}

} // namespace

void TrendViewState::setFollowedSpan(FollowedSpan span) {
    followedSpan_ = span;
    follow();
}

void TrendViewState::follow() {
    following_ = true;
    paused_ = false;
}

void TrendViewState::showSpan(TimeSpan span) {
    following_ = false;
    view_ = span;
}

void TrendViewState::zoom(TimeMs at, double factor) {
    following_ = false;
    const TimeSpan zoomed{scaledAbout(at, view_.from, factor), scaledAbout(at, view_.to, factor)};
    // A result that is too narrow leaves the view as it was, though following has already stopped.
    if (zoomed.length() >= kLeastZoomedMs) {
        view_ = zoomed;
    }
}

void TrendViewState::followReads(std::optional<ReadTimes> reads, TimeMs now) {
    if (!following()) {
        return;
    }
    if (!reads) {
        view_ = {now - kLeastFollowedMs, now};
        return;
    }
    // Past the last read, so that it is in the span.
    const TimeMs to = reads->last + 1;
    // The start is pulled back to keep the least width: reads from 0 to 4999 give to = 5000 and a
    // start of -5000.
    const TimeMs wholeSession = std::min(reads->first, to - kLeastFollowedMs);
    const TimeMs length = followedLength(followedSpan_);
    view_ = {length == 0 ? wholeSession : std::max(wholeSession, to - length), to};
}

void TrendViewState::setMarkers(TimeMs first, TimeMs second) {
    markers_ = {first, second};
    nextMarker_ = 0;
}

void TrendViewState::clearMarkers() {
    markers_ = {std::nullopt, std::nullopt};
    nextMarker_ = 0;
}

void TrendViewState::placeMarker(TimeMs at) {
    // nextMarker_ alternates only while a marker is empty. With markers at 100 and 500, placing at
    // 300 is a tie and moves the first.
    int index = nextMarker_;
    if (markers_[0] && markers_[1]) {
        index = std::abs(*markers_[0] - at) <= std::abs(*markers_[1] - at) ? 0 : 1;
    } else {
        nextMarker_ = 1 - nextMarker_;
    }
    markers_[index] = at;
}

std::optional<TimeSpan> TrendViewState::markedSpan() const {
    if (!markers_[0] || !markers_[1]) {
        return std::nullopt;
    }
    return TimeSpan{std::min(*markers_[0], *markers_[1]), std::max(*markers_[0], *markers_[1]) + 1};
}

} // namespace kt::trend
