#include "register_table.h"

#include "core/number_rules.h"

namespace kt {

namespace {

struct RowRule {
    int signThreshold; // above it 65535 is subtracted; 0 means unsigned
    int decimals;
};

constexpr RowRule kRows[protocol::kRegisterCount] = {
    {20000, 2}, // temperature
    {20000, 2}, // humidity
    {0, 0},     // illuminance
    {32768, 2}, // moisture
    {32768, 2}, // temperature offset
    {32768, 2}, // humidity offset
    {32768, 0}, // illuminance offset
    {32768, 2}, // moisture offset
    {0, 4},     // moisture scaling factor
    {0, 0},     // baud rate
};

} // namespace

QString registerText(int row, std::uint16_t raw) {
    const RowRule rule = kRows[row];
    // The instrument reports "no value" as 65535; it reads as zero before any sign rule.
    std::int64_t value = raw == 0xFFFF ? 0 : raw;
    if (rule.signThreshold != 0 && value > rule.signThreshold) {
        value -= 65535;
    }
    return rules::decimalText(value, rule.decimals);
}

std::vector<DecodedRegister> decodeRegisterReply(std::span<const std::uint8_t> reply) {
    std::vector<DecodedRegister> decoded;
    if (reply.size() < 3) {
        return decoded;
    }
    const std::size_t byteCount = reply[2];
    int row = 0;
    for (std::size_t i = 3;
         i <= byteCount + 1 && i + 1 < reply.size() && row < protocol::kRegisterCount;
         i += 2, ++row) {
        const auto raw = static_cast<std::uint16_t>(reply[i] * 256 + reply[i + 1]);
        decoded.push_back({row, registerText(row, raw)});
    }
    return decoded;
}

} // namespace kt
