#pragma once

class QThread;

namespace kt::record {

// How long the window waits, at most, for a worker's thread to end.
inline constexpr int kWorkerStopWaitMs = 200;

// Ends `thread` (which deletes its worker as it finishes). A worker between turns ends at once;
// one still making a connection ends within libpq's connect timeout, and its thread then goes
// by itself: the window never waits for it.
void stopWorkerThread(QThread* thread);

} // namespace kt::record
