#pragma once

#include "exchange/exchange_facts.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kt::exchange {

// Every outcome, in the order the views list them.
inline constexpr std::array<Outcome, 7> kOutcomes = {
    Outcome::Ok,        Outcome::CrcError, Outcome::WrongStation, Outcome::WrongFunction,
    Outcome::Exception, Outcome::Short,    Outcome::NoReply,
};

// The file tokens of the traffic log and the exports: "read", "poll", "write", "address-read",
// "address-change", "device-info"; and "ok", "crc-error", "wrong-station", "wrong-function",
// "exception", "short", "no-reply".
QString purposeToken(Purpose purpose);
QString outcomeToken(Outcome outcome);
// The outcome a file or the record names by `token`; none for a word that names none.
std::optional<Outcome> outcomeOfToken(const QString& token);

// The same in the window's language, translated.
QString purposeWords(Purpose purpose);
QString outcomeWords(Outcome outcome);

// The standard name of a Modbus exception code ("非法数据地址" for 02), translated; empty for
// a code without one.
QString exceptionName(std::uint8_t code);

// An ended exchange's outcome in words, with an exception's code and name:
// "异常应答 02 非法数据地址".
QString outcomeDescription(const Ended& ended);

} // namespace kt::exchange
