/*
 * Plays the instrument's end of a pseudo-terminal: a notifier on the master side wakes
 * takeRequests(), which gathers bytes in pending_ and cuts them into 8-byte requests. Each request
 * is timed before its CRC and function code are looked at, so requests left unanswered have a time
 * too.
 */
#include "answering_instrument.h"

#include "modbus/crc16.h"

#include <vector>

namespace {

std::vector<std::uint8_t> asBytes(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The reply followed by its CRC, low-order byte first.
QByteArray withCrc(QByteArray reply) {
    const std::uint16_t crc = kt::crc16Value(asBytes(reply));
    return reply.append(char(crc & 0xFF)).append(char(crc >> 8));
}

} // namespace

AnsweringInstrument::AnsweringInstrument() {
    clock_.start();
    notifier_ = std::make_unique<QSocketNotifier>(line_.masterFd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &AnsweringInstrument::takeRequests);
}

void AnsweringInstrument::takeRequests() {
    pending_ += line_.readAvailable();
    // Bytes short of 8 stay in pending_ for the next wake-up, so a request may arrive in pieces;
    // 20 waiting bytes give two frames and leave 4.
    while (pending_.size() >= 8) {
        const QByteArray frame = pending_.left(8);
        pending_.remove(0, 8);
        requestTimes_.append(clock_.elapsed());
        if (kt::crc16Value(asBytes(frame)) != 0) {
            ++badFrames_;
            continue;
        }
        if (silent_ || frame[1] != 3) {
            continue;
        }
        const int count = static_cast<std::uint8_t>(frame[5]);
        QByteArray reply;
        reply.append(frame[0]).append(char(3)).append(char(2 * count));
        for (int k = 0; k < count; ++k) {
            reply.append(char(0)).append(char(k));
        }
        line_.write(withCrc(reply));
        ++answered_;
    }
}
