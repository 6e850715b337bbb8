#pragma once

#include "modbus/instrument_protocol.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kt {

// How a calibration parameter's typed value becomes the register value it is written as.
enum class WriteEncoding {
    Hundredths,           // x100, with 65535 added when negative
    Whole,                // as typed, with 65535 added when negative
    TenThousandthsCapped, // x10000, capped at 60000
};

// The values a calibration parameter is meant to take, as the window's note beside its box says.
struct ValueRange {
    double lowest;
    double highest;
    bool contains(double value) const { return value >= lowest && value <= highest; }
};

// One register row of the instrument, 0 to 9: what the window calls it, its unit, how its raw
// value reads, and for the calibration parameters how a typed value is written back.
struct RegisterRow {
    // The row's label as the window shows it; a source text for translation in the context
    // kRegisterTableContext.
    const char* label;
    // The unit of the row's quantity ("" for none); the window shows it beside rows 0 to 3.
    const char* unit;
    bool unitShown;
    // Above it 65535 is subtracted; 0 means unsigned.
    int signThreshold;
    int decimals;
    std::optional<WriteEncoding> write;
    // The window's note beside the row's box (rows 4 to 9), a source text in the context
    // kRegisterTableContext; and for a calibration parameter the range that note gives.
    const char* note;
    std::optional<ValueRange> range;
};

inline constexpr char kRegisterTableContext[] = "kt::RegisterTable";

// Row `row` (0 to 9) of the register table.
const RegisterRow& registerRow(int row);

// The row's label and unit, translated.
QString registerLabel(int row);
QString registerUnit(int row);
// The row's label in the files the tool writes, and its column's name there ("label (unit)"):
// the source words in every language, as scripts read the files by them.
QString registerFileLabel(int row);
QString registerFileColumn(int row);
// The note beside the row's box, translated ("" for none).
QString registerNote(int row);

// The signed whole number that the raw 16-bit value of row `row` stands for, in units of the
// row's last decimal.
std::int64_t registerNumber(int row, std::uint16_t raw);
// The same as a number with the row's decimals.
double registerValue(int row, std::uint16_t raw);
// The text that register row `row` shows for the raw 16-bit value.
QString registerText(int row, std::uint16_t raw);

struct DecodedRegister {
    int row;
    std::uint16_t raw;
    QString text;
};

// The reply to a register read: byte 2 announces the byte count; register k of the reply
// goes to row firstRow + k. Registers that were not received in full, and those past the
// tenth row, are left out.
std::vector<DecodedRegister> decodeRegisterReply(std::span<const std::uint8_t> reply,
                                                 int firstRow = 0);

} // namespace kt
