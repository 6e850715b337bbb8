#pragma once

#include "frame_assembler.h"
#include "instrument.h"
#include "reply_writer.h"
#include "sim_options.h"
#include "stop_signals.h"
#include "traffic_log.h"

#include <chrono>

namespace kt::sim {

// The single-threaded loop that serves one line until a stop signal. It sleeps in ppoll()
// whenever there is nothing to read and no paced byte is due.
class InstrumentServer {
public:
    InstrumentServer(int fd, const SimOptions& options, const StopSignals& stop);

    void run();

private:
    using Clock = std::chrono::steady_clock;

    void receive();

    int fd_;
    const StopSignals& stop_;
    Clock::time_point started_;
    bool drifting_;
    Instrument instrument_;
    FrameAssembler assembler_;
    ReplyWriter writer_;
    TrafficLog log_;
};

} // namespace kt::sim
