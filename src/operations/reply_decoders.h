#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kt {

// The decimal text of the reply byte at `index`: the address that an address read (byte 0)
// or an address change (byte 3) reports. nullopt when the reply is too short to hold it.
std::optional<QString> addressText(std::span<const std::uint8_t> reply, std::size_t index);

// The 11 characters of a device-information reply (bytes 3 to 13), one character per byte;
// nullopt when fewer than 14 bytes arrived.
std::optional<QString> deviceInfoText(std::span<const std::uint8_t> reply);

// A byte outside printable ASCII shows as this character, so every byte stays one character.
constexpr char16_t kUnprintableByte = u'?';

} // namespace kt
