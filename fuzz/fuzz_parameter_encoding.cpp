// Parameter values, as raw doubles or as typed texts, through the register encoding, judged
// against a computation of its own.
#include "fuzz_check.h"

#include "core/number_rules.h"
#include "modbus/instrument_protocol.h"
#include "operations/parameter_encoding.h"

#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// In 32-bit floats: offsets x100 (the illuminance offset, 2, unscaled) with 65535 added when
// negative, the scaling factor (4) x10000 capped at 60000, then 65536 added to anything still
// negative; nearest whole number, ties to even; it must fit two bytes.
std::optional<std::uint16_t> referenceEncoding(int index, double typed) {
    if (!std::isfinite(typed) || std::fabs(typed) > FLT_MAX) {
        return std::nullopt;
    }
    const auto x = static_cast<float>(typed);
    float v = 0.0F;
    if (index == 4) {
        v = x * 10000.0F;
        v = v > 60000.0F ? 60000.0F : v;
    } else {
        v = index == 2 ? x : x * 100.0F;
        v = v < 0.0F ? v + 65535.0F : v;
    }
    v = v < 0.0F ? v + 65536.0F : v;
    const float w = std::nearbyint(v);
    if (!(w >= 0.0F && w <= 65535.0F)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(w);
}

} // namespace

// Byte 0 picks the parameter and whether the rest is a text or the bytes of a double (padded
// with zeros to eight).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int index = data[0] % kt::protocol::kParameterCount;
    const bool asText = (data[0] / kt::protocol::kParameterCount) % 2 == 1;
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    std::optional<double> typed;
    if (asText) {
        typed =
            kt::rules::numericValue(QString::fromLatin1(rest, static_cast<qsizetype>(size - 1)));
    } else {
        std::array<char, sizeof(double)> bits{};
        std::memcpy(bits.data(), rest, std::min(size - 1, bits.size()));
        typed = std::bit_cast<double>(bits);
    }
    if (!typed) {
        return 0;
    }
    FUZZ_CHECK(kt::encodeParameter(index, *typed) == referenceEncoding(index, *typed));
    return 0;
}
