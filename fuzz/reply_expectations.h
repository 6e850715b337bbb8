#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

// What a reply should show, worked out here without the program's decoders, so that both
// harnesses that look at replies judge the program by the same independent rules.
namespace fuzz {

// The registers that a register reply holds in full, announced by byte 2, at most ten.
std::size_t expectedRegisterCount(std::span<const std::uint8_t> reply);

// Register `k` of a register reply, high-order byte first.
std::uint16_t registerAt(std::span<const std::uint8_t> reply, std::size_t k);

// The value register row `row` shows for `raw`, scaled by 10^decimals, and those decimals.
struct RowValue {
    std::int64_t scaled;
    int decimals;
};
RowValue expectedRowValue(int row, std::uint16_t raw);

// The exact decimal form of a row value: sign, digits, then the row's decimals.
QString decimalForm(RowValue value);

// " XX" per byte, upper-case hex.
QString expectedReceiveText(std::span<const std::uint8_t> bytes);

// One character per byte of bytes 3 to 13, '?' outside printable ASCII.
QString expectedDeviceInfo(std::span<const std::uint8_t> reply);

} // namespace fuzz
