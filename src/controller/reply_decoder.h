#pragma once

#include <cstdint>

namespace kt {

// What the receive handler does with the next received bytes, as the last request set it in
// the form variable ReplyMode, which keeps its numeric values.
enum class ReplyDecoder : std::int16_t {
    None = 0,           // no request yet: the bytes are shown, not decoded
    RegisterValues = 1, // a register read: the values into the register boxes
    NewAddress = 5,     // an address change: byte 3, the address now in force
    ReplierAddress = 6, // an address read or a parameter write: byte 0, who answered
    DeviceInfo = 7,     // the device information text, bytes 3 to 13
};

} // namespace kt
