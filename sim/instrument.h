#pragma once

#include "modbus/instrument_protocol.h"
#include "modbus/request_frame.h"
#include "readings.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kt::sim {

// How an instrument comes to its readings from what the sensors face. By default it shows the
// environment as it is; in the climate chamber (--chamber) it adds its sensor's own error and
// then its corrections (registers 0x0A00 to 0x0A03), after the scaling factor (0x0A04) has
// multiplied the moisture.
struct Sensor {
    Readings error{}; // in the registers' units
    bool corrected = false;
    // Applies its corrections the other way: subtracts them.
    bool reversed = false;
};

// The instrument's Modbus side: its address, its ten holding registers and its answers.
class Instrument {
public:
    Instrument(std::uint8_t address, std::string_view info);

    // The reply to a request whose CRC was already checked; empty when the instrument stays
    // silent. `environment` is what the sensors face at the moment the request arrived.
    std::vector<std::uint8_t> answer(const RequestFrame& request, const Readings& environment);

    std::uint8_t address() const { return address_; }
    void setSensor(const Sensor& sensor) { sensor_ = sensor; }

    // What the instrument shows when its sensors face `environment`.
    Readings shown(const Readings& environment) const;

private:
    std::vector<std::uint8_t> readRegisters(const RequestFrame& request) const;
    std::vector<std::uint8_t> addressReply(std::uint8_t function) const;
    std::vector<std::uint8_t> writeRegister(const RequestFrame& request);
    std::vector<std::uint8_t> deviceInfo() const;
    std::vector<std::uint8_t> exception(std::uint8_t function, std::uint8_t code) const;

    std::uint8_t address_;
    std::array<std::uint16_t, protocol::kRegisterCount> registers_{};
    std::array<char, protocol::kDeviceInfoLength> info_{};
    Sensor sensor_;
};

} // namespace kt::sim
