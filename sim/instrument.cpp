/*
 * Plays one instrument: a request that passed the CRC check goes in, and the reply bytes, or none,
 * come out. answer() first turns the environment into readings through shown() and stores them in
 * the register array, then picks a handler by station and function. Register writes land in that
 * same array, so a new correction or scaling factor shapes the readings from the next request on.
 * Replies built here get their CRC last, while an accepted parameter write returns the request
 * unchanged.
 */
#include "instrument.h"

#include "modbus/crc16.h"
#include "modbus/instrument_protocol.h"

#include <algorithm>
#include <cmath>

namespace kt::sim {

namespace {

using namespace protocol;

constexpr std::uint8_t kIllegalFunction = 1;
constexpr std::uint8_t kIllegalAddress = 2;
constexpr std::uint8_t kIllegalValue = 3;

// These are indexes into registers_, which a read request uses directly as its start register.
// Writes name parameters by other numbers, which writeRegister() maps to these rows.
constexpr std::size_t kTemperature = 0;
constexpr std::size_t kHumidity = 1;
constexpr std::size_t kIlluminance = 2;
constexpr std::size_t kMoisture = 3;
constexpr std::size_t kScalingFactor = 8;
constexpr std::size_t kBaudRate = 9;

std::uint16_t word(const RequestFrame& frame, std::size_t at) {
    return static_cast<std::uint16_t>(frame[at] << 8 | frame[at + 1]);
}

// The instrument stores a negative temperature as value + 65535 (not 65536).
std::uint16_t temperatureRegister(int centi) {
    // For example, -500 becomes 65035 and -1 becomes 65534.
    return static_cast<std::uint16_t>(centi < 0 ? centi + 65535 : centi);
}

// A correction register as the instrument reads it: above 32768, 65535 was added to a
// negative value.
int correctionValue(std::uint16_t raw) {
    // This undoes the same offset: 65035 gives -500, while 32768 itself still counts as positive.
    return raw > 32768 ? static_cast<int>(raw) - 65535 : static_cast<int>(raw);
}

constexpr double kScalingUnit = 10000.0; // the scaling factor's register is x10000

void appendWord(std::vector<std::uint8_t>& reply, std::uint16_t value) {
    reply.push_back(static_cast<std::uint8_t>(value >> 8));
    reply.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

std::vector<std::uint8_t> withCrc(std::vector<std::uint8_t> reply) {
    // The CRC goes out low byte first, unlike the register values, which appendWord() sends high
    // byte first.
    const std::uint16_t crc = crc16Value(reply);
    reply.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    reply.push_back(static_cast<std::uint8_t>(crc >> 8));
    return reply;
}

} // namespace

Instrument::Instrument(std::uint8_t address, std::string_view info) : address_(address) {
    registers_[kScalingFactor] = 10000; // 1.0000
    registers_[kBaudRate] = 9600;
    info_.fill(' ');
    // Longer text is cut at kDeviceInfoLength and shorter text keeps the blanks filled in above,
    // so the reply's length never varies.
    std::copy_n(info.begin(), std::min(info.size(), kDeviceInfoLength), info_.begin());
}

Readings Instrument::shown(const Readings& environment) const {
    if (!sensor_.corrected) {
        return environment;
    }
    const int sign = sensor_.reversed ? -1 : 1;
    const auto correction = [&](std::size_t reading) {
        return sign * correctionValue(registers_[kFirstParameterRow + reading]);
    };
    const double scale = registers_[kScalingFactor] / kScalingUnit;
    // Only the moisture is scaled, and its correction is added after the scaling. With 3000
    // measured, an error of 200, a factor register of 9000 and a correction of 50, it shows 3200 *
    // 0.9 + 50 = 2930. The limits below also keep each reading within what answer() can store in a
    // 16-bit register.
    const auto moisture = static_cast<int>(
        std::lround((environment.moistureCenti + sensor_.error.moistureCenti) * scale));
    return {
        .temperatureCenti =
            std::clamp(environment.temperatureCenti + sensor_.error.temperatureCenti +
                           correction(kTemperature),
                       -4000, 8000),
        .humidityCenti = std::clamp(environment.humidityCenti + sensor_.error.humidityCenti +
                                        correction(kHumidity),
                                    0, 10000),
        .illuminanceLux = std::clamp(environment.illuminanceLux + sensor_.error.illuminanceLux +
                                         correction(kIlluminance),
                                     0, 65534),
        .moistureCenti = std::clamp(moisture + correction(kMoisture), 0, 10000),
    };
}

std::vector<std::uint8_t> Instrument::answer(const RequestFrame& request,
                                             const Readings& environment) {
    const Readings readings = shown(environment);
    // The readings are refreshed before the request is looked at, even if it is meant for another
    // station, so a read that follows returns values of this moment.
    registers_[kTemperature] = temperatureRegister(readings.temperatureCenti);
    registers_[kHumidity] = static_cast<std::uint16_t>(readings.humidityCenti);
    registers_[kIlluminance] = static_cast<std::uint16_t>(readings.illuminanceLux);
    registers_[kMoisture] = static_cast<std::uint16_t>(readings.moistureCenti);

    const std::uint8_t function = request[1];
    const bool isRead = function == kReadHoldingRegisters || function == kReadInputRegisters;
    // This comes before the address check because the asker does not know the address yet. The
    // start and count in the request are ignored: the reply carries one register, and the address
    // is its first byte.
    if (request[0] == kAddressQueryStation && isRead) {
        return addressReply(function);
    }
    if (request[0] != address_) {
        return {};
    }
    switch (function) {
    case kReadHoldingRegisters:
    case kReadInputRegisters:
        return readRegisters(request);
    case kWriteSingleRegister:
        return writeRegister(request);
    case kReadDeviceInfo:
        return deviceInfo();
    default:
        return exception(function, kIllegalFunction);
    }
}

std::vector<std::uint8_t> Instrument::readRegisters(const RequestFrame& request) const {
    const std::size_t start = word(request, 2);
    const std::size_t count = word(request, 4);
    // The sum is formed in std::size_t, so two large 16-bit values cannot wrap around and pass.
    // With ten registers, start 8 and count 2 fit, but count 3 is refused. The limit also keeps
    // the byte count within one byte.
    if (start + count > registers_.size()) {
        return exception(request[1], kIllegalAddress);
    }
    std::vector<std::uint8_t> reply{address_, request[1], static_cast<std::uint8_t>(2 * count)};
    for (std::size_t i = start; i < start + count; ++i) {
        appendWord(reply, registers_[i]);
    }
    return withCrc(std::move(reply));
}

std::vector<std::uint8_t> Instrument::addressReply(std::uint8_t function) const {
    std::vector<std::uint8_t> reply{address_, function, 2};
    appendWord(reply, registers_[kTemperature]);
    return withCrc(std::move(reply));
}

std::vector<std::uint8_t> Instrument::writeRegister(const RequestFrame& request) {
    const std::uint16_t target = word(request, 2);
    const std::uint16_t value = word(request, 4);
    // Parameters are stored as raw words without a range check, and the reply repeats the request
    // with its CRC. The readings for this request were computed earlier, so the change shows from
    // the next one.
    if (target >= kFirstParameterRegister && target < kFirstParameterRegister + kParameterCount) {
        registers_[kFirstParameterRow + (target - kFirstParameterRegister)] = value;
        return {request.begin(), request.end()};
    }
    if (target != kAddressRegister) {
        return exception(request[1], kIllegalAddress);
    }
    if (value < 1 || value > kHighestAddress) {
        return exception(request[1], kIllegalValue);
    }
    // The reply still comes from the former address, since that is the station the sender is
    // waiting for; the new address counts from the next request. The range check above ensures
    // that the value survives the cast to one byte.
    const std::uint8_t former = address_;
    address_ = static_cast<std::uint8_t>(value);
    return withCrc({former, kWriteSingleRegister, kAddressRegister >> 8, address_});
}

std::vector<std::uint8_t> Instrument::deviceInfo() const {
    std::vector<std::uint8_t> reply{address_, kReadDeviceInfo,
                                    static_cast<std::uint8_t>(kDeviceInfoLength)};
    reply.insert(reply.end(), info_.begin(), info_.end());
    return withCrc(std::move(reply));
}

std::vector<std::uint8_t> Instrument::exception(std::uint8_t function, std::uint8_t code) const {
    // The high bit marks the function as refused, so 0x03 comes back as 0x83.
    return withCrc({address_, static_cast<std::uint8_t>(function | 0x80), code});
}

} // namespace kt::sim
