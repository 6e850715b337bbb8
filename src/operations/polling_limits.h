#pragma once

namespace kt::polling {

// The polling interval the operator may type, in ms, as its floor. The message for an interval
// that is no number names 100 as the lower bound; the bound tested, and named in the message
// for an interval out of range, is this one.
inline constexpr int kShortestInterval = 50;
inline constexpr int kLongestInterval = 60000;

// A tick that finds the attempt count above this starts both counters again from 0.
inline constexpr int kHighestAttemptCount = 65535;

} // namespace kt::polling
