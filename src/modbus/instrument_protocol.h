#pragma once

// What the tool and the instrument agree on over the line: the function codes, the stations,
// the registers and the lengths of the replies. The tool, the virtual instrument and the
// fuzzers all take them from here.

#include <cstddef>
#include <cstdint>

namespace kt::protocol {

// Function codes.
constexpr std::uint8_t kReadHoldingRegisters = 0x03;
constexpr std::uint8_t kReadInputRegisters = 0x04;
constexpr std::uint8_t kWriteSingleRegister = 0x06;
// The instrument's own function: its device information text.
constexpr std::uint8_t kReadDeviceInfo = 0x26;

// Every instrument answers a read sent to this station with its own address, so that the
// tool can find an instrument whose address it does not know.
constexpr std::uint8_t kAddressQueryStation = 250;
constexpr std::uint8_t kHighestAddress = 250;

// The registers that a read reaches, 0 to 9: four measurements, then the five calibration
// parameters from row 4, then the baud rate. The window shows one row per register.
constexpr int kRegisterCount = 10;
constexpr int kParameterCount = 5;
constexpr int kFirstParameterRow = 4;

// A parameter is written at its own register, from this one on, not at the row it is read
// from; the bus address is written at kAddressRegister.
constexpr std::uint16_t kFirstParameterRegister = 0x0A00;
constexpr std::uint16_t kAddressRegister = 0x0B00;

// The device information: this many characters from byte kDeviceInfoFirstByte of the reply.
constexpr std::size_t kDeviceInfoLength = 11;
constexpr std::size_t kDeviceInfoFirstByte = 3;

// Receive thresholds: how many bytes the tool waits for before it decodes a reply. A register
// read's reply is the address, function and byte count, two bytes per register, and the CRC.
constexpr int registerReplyLength(int registers) {
    return 2 * registers + 5;
}
constexpr int kDeviceInfoReplyLength = kDeviceInfoFirstByte + kDeviceInfoLength + 2;
// The address read, the address change and the parameter write decode a byte of the first six.
constexpr int kShortReplyThreshold = 6;

} // namespace kt::protocol
