/*
 * Queues reply bytes and writes them as they fall due, at the times the caller passes in.
 */
#include "reply_writer.h"

#include "system_error.h"

#include <unistd.h>

#include <algorithm>

namespace kt::sim {

void ReplyWriter::queue(std::span<const std::uint8_t> reply, Clock::time_point now) {
    // A reply queued right after a paced byte still waits out that byte's time.
    if (pending_.empty()) {
        nextByteTime_ = std::max(nextByteTime_, now);
    }
    pending_.insert(pending_.end(), reply.begin(), reply.end());
}

void ReplyWriter::writeDue(Clock::time_point now) {
    const bool paced = pacing_.count() > 0;
    while (!pending_.empty() && now >= nextByteTime_) {
        const std::size_t size = paced ? 1 : pending_.size();
        const ssize_t written = ::write(fd_, pending_.data(), size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The rest stays pending for a later call.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return;
            }
            throw lastSystemError("cannot write to the line");
        }
        pending_.erase(pending_.begin(), pending_.begin() + written);
        if (paced) {
            // Counted from now, so a late call causes no burst of overdue bytes.
            nextByteTime_ = now + pacing_;
        }
    }
}

} // namespace kt::sim
