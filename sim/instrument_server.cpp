/*
 * Serves one line: waits for bytes, cuts them into requests, has the bus answer and queues the
 * replies for later writing. run() alternates between writing what is due and sleeping in ppoll(),
 * and calls receive() when input is there. Replies are never written from receive(), so delays and
 * pacing do not hold up reading. Errors on the line leave run() as exceptions, while a stop
 * request ends it normally.
 */
#include "instrument_server.h"

#include "line_baud.h"
#include "line_timing.h"
#include "modbus/instrument_protocol.h"
#include "system_error.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kt::sim {

namespace {

// The wait as ppoll takes it.
timespec pollTimeout(std::chrono::steady_clock::duration wait) {
    using namespace std::chrono;
    // Whole seconds are split off because ppoll() requires the nanoseconds to stay below one
    // second: 1500 ms becomes 1 s and 500000000 ns.
    const auto seconds = duration_cast<std::chrono::seconds>(wait);
    return {static_cast<time_t>(seconds.count()),
            static_cast<long>(duration_cast<nanoseconds>(wait - seconds).count())};
}

// Drift takes precedence when both options are set; the constructor still gives the sensors their
// chamber corrections then.
InstrumentBus::ReadingsAt environmentOf(const SimOptions& options) {
    if (options.drift) {
        return settlingReadingsAt;
    }
    return options.chamber ? chamberReadingsAt : readingsAt;
}

} // namespace

InstrumentServer::InstrumentServer(int fd, const SimOptions& options, const StopSignals& stop)
    : fd_(fd), stop_(stop), started_(Clock::now()), baud_(options.baud),
      replyDelay_(options.replyDelayMs), echoDelay_(options.echoDelayMs),
      bus_(answeringAddresses(options), options.info, options.noiseStation, environmentOf(options),
           options.chamber),
      assembler_(frameSilence(options.baud)),
      writer_(fd, options.pace ? characterTime(options.baud) : std::chrono::microseconds::zero()),
      log_(options.verbose) {
    if (!options.chamber) {
        return;
    }
    for (const std::uint8_t address : answeringAddresses(options)) {
        Sensor sensor{.corrected = true};
        // The loop runs to the end, so if a station is given more than one error, the last one
        // holds.
        for (const auto& given : options.sensorErrors) {
            if (given.station == address) {
                sensor.error = given.error;
            }
        }
        sensor.reversed =
            std::find(options.reversedCorrections.begin(), options.reversedCorrections.end(),
                      address) != options.reversedCorrections.end();
        bus_.setSensor(address, sensor);
    }
}

void InstrumentServer::run() {
    while (!stop_.requested()) {
        const auto now = Clock::now();
        writer_.writeDue(now);

        pollfd line{fd_, POLLIN, 0};
        timespec wait{};
        const timespec* timeout = nullptr;
        // With nothing queued the timeout stays null and only input or a signal ends the sleep. A
        // byte that is still due after writeDue() waits for the descriptor to accept output; one
        // due later limits the sleep to its time.
        if (!writer_.idle()) {
            if (writer_.nextByteTime() <= now) {
                line.events |= POLLOUT;
            } else {
                wait = pollTimeout(writer_.nextByteTime() - now);
                timeout = &wait;
            }
        }
        // ppoll() swaps in the signal mask together with going to sleep, so a signal blocked until
        // then cannot slip in between the stop check and the wait. It shows up as EINTR, and the
        // loop checks again.
        if (::ppoll(&line, 1, timeout, stop_.waitMask()) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw lastSystemError("poll failed");
        }
        // Input is tested first so that bytes which arrived before a hang-up are still read.
        if ((line.revents & POLLIN) != 0) {
            receive();
        } else if ((line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            throw std::runtime_error("the line hung up");
        }
    }
}

void InstrumentServer::receive() {
    std::array<std::uint8_t, 256> buffer{};
    const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
    if (count < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            return;
        }
        throw lastSystemError("cannot read from the line");
    }
    if (count == 0) {
        throw std::runtime_error("the line was closed");
    }
    const auto arrival = Clock::now();
    assembler_.add(std::span(buffer).first(static_cast<std::size_t>(count)), arrival);
    while (const auto request = assembler_.nextFrame()) {
        // Taking the dropped bytes here logs them ahead of the frame they preceded; the call after
        // the loop picks up those dropped since the last frame.
        log_.record("discard", assembler_.takeDiscarded(), arrival);
        log_.record("rx", *request, arrival);
        // A descriptor that reports no baud rate is a line at the instruments' own.
        const unsigned lineRate = lineBaud(fd_).value_or(baud_);
        const auto reply =
            replyAsSeenAt(bus_.answer(*request, arrival - started_), baud_, lineRate);
        if (!reply.empty()) {
            const auto sent = Clock::now();
            log_.record("tx", reply, sent);
            // An exception to a write has the high bit set in this byte, so it goes out without
            // the extra echo delay.
            const bool echo = reply.size() > 1 && reply[1] == protocol::kWriteSingleRegister;
            writer_.queue(reply,
                          sent + replyDelay_ + (echo ? echoDelay_ : std::chrono::milliseconds{}));
        }
    }
    log_.record("discard", assembler_.takeDiscarded(), arrival);
}

} // namespace kt::sim
