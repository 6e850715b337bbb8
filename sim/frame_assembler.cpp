/*
 * Collects received bytes in a buffer and cuts requests from its front. After each add(), the
 * caller repeats nextFrame() until it returns nothing; bytes skipped on the way, or cut off by a
 * silence, pile up until takeDiscarded() empties them.
 */
#include "frame_assembler.h"

#include "modbus/crc16.h"

#include <algorithm>
#include <utility>

namespace kt::sim {

namespace {

bool hasGoodCrc(std::span<const std::uint8_t, 8> frame) {
    const std::uint16_t sent = static_cast<std::uint16_t>(frame[6] | frame[7] << 8);
    return crc16Value(frame.first<6>()) == sent;
}

} // namespace

void FrameAssembler::add(std::span<const std::uint8_t> bytes, Clock::time_point arrival) {
    // The silence is noticed only when later bytes arrive, so a partial frame stays buffered until
    // then. A gap of exactly silence_ still joins the two parts.
    if (!buffer_.empty() && arrival - lastArrival_ > silence_) {
        discarded_.insert(discarded_.end(), buffer_.begin(), buffer_.end());
        buffer_.clear();
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    lastArrival_ = arrival;
}

std::optional<RequestFrame> FrameAssembler::nextFrame() {
    constexpr std::size_t kSize = std::tuple_size_v<RequestFrame>;
    while (buffer_.size() >= kSize) {
        const std::span<const std::uint8_t, kSize> head(buffer_.data(), kSize);
        if (hasGoodCrc(head)) {
            RequestFrame frame{};
            std::copy(head.begin(), head.end(), frame.begin());
            buffer_.erase(buffer_.begin(), buffer_.begin() + kSize);
            return frame;
        }
        discarded_.push_back(buffer_.front());
        buffer_.erase(buffer_.begin());
    }
    return std::nullopt;
}

std::vector<std::uint8_t> FrameAssembler::takeDiscarded() {
    return std::exchange(discarded_, {});
}

} // namespace kt::sim
