/*
 * Turns a six-byte body into a complete request frame.
 */
#include "request_frame.h"

#include <algorithm>

namespace kt {

RequestFrame completeFrame(const FrameBody& body, CrcBytes* crcOut) {
    RequestFrame frame{};
    std::copy(body.begin(), body.end(), frame.begin());
    // The 5 is the last index included, not a count.
    const CrcBytes crc = Crc16(frame, 5);
    frame[6] = crc.hiByte;
    frame[7] = crc.loByte;
    if (crcOut != nullptr) {
        *crcOut = crc;
    }
    return frame;
}

} // namespace kt
