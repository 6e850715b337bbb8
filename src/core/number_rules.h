#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The operator types numbers as text; these rules decide what such a text means.
namespace kt::rules {

// Optional blanks, an optional sign, digits with an optional decimal point, an optional
// exponent, optional blanks. Only ASCII digits; the decimal separator is always a point.
bool isNumeric(QStringView text);

// The value of a numeric text (±infinity when it overflows a double); nullopt otherwise.
std::optional<double> numericValue(QStringView text);

// Largest integer not above the value (-0.5 gives -1).
double floorOf(double value);

// Nearest integer, an exact half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
double nearestEven(double value);

// An integral value that lies in 0 to 255, as a byte; nullopt for anything else.
std::optional<std::uint8_t> asByte(double integral);

// The byte conversion: nearest integer (ties to even), which must lie in 0 to 255.
std::optional<std::uint8_t> byteConversion(double value);

// A text's floor as an integral value, or nullopt when the text is not numeric.
std::optional<double> floorOfText(QStringView text);

constexpr int kMaxDecimals = 18;

// The exact decimal expansion of `scaled` / 10^decimals: "-0.01", "327.68", "1.0000".
// `decimals` is taken as 0 to kMaxDecimals.
QString decimalText(std::int64_t scaled, int decimals);

} // namespace kt::rules
