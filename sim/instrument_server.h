#pragma once

#include "frame_assembler.h"
#include "instrument_bus.h"
#include "reply_writer.h"
#include "sim_options.h"
#include "stop_signals.h"
#include "traffic_log.h"

#include <chrono>

namespace kt::sim {

// The single-threaded loop that serves one line until a stop signal. The instruments answer
// only at their own baud rate, as the line's settings say at the moment a request arrives. It
// sleeps in ppoll() whenever there is nothing to read and no paced byte is due.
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
    unsigned baud_;
    std::chrono::milliseconds replyDelay_;
    std::chrono::milliseconds echoDelay_;
    InstrumentBus bus_;
    FrameAssembler assembler_;
    ReplyWriter writer_;
    TrafficLog log_;
};

} // namespace kt::sim
