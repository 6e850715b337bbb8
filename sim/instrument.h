#pragma once

#include "modbus/instrument_protocol.h"
#include "modbus/request_frame.h"
#include "readings.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kt::sim {

// The instrument's Modbus side: its address, its ten holding registers and its answers.
class Instrument {
public:
    Instrument(std::uint8_t address, std::string_view info);

    // The reply to a request whose CRC was already checked; empty when the instrument stays
    // silent. `readings` is what the sensors measure at the moment the request arrived.
    std::vector<std::uint8_t> answer(const RequestFrame& request, const Readings& readings);

    std::uint8_t address() const { return address_; }

private:
    std::vector<std::uint8_t> readRegisters(const RequestFrame& request) const;
    std::vector<std::uint8_t> addressReply(std::uint8_t function) const;
    std::vector<std::uint8_t> writeRegister(const RequestFrame& request);
    std::vector<std::uint8_t> deviceInfo() const;
    std::vector<std::uint8_t> exception(std::uint8_t function, std::uint8_t code) const;

    std::uint8_t address_;
    std::array<std::uint16_t, protocol::kRegisterCount> registers_{};
    std::array<char, protocol::kDeviceInfoLength> info_{};
};

} // namespace kt::sim
