#pragma once

#include "exchange/exchange_facts.h"

#include <QString>

#include <cstdint>

namespace kt::exchange {

// The file tokens of the traffic log and the exports: "read", "poll", "write", "address-read",
// "address-change", "device-info"; and "ok", "crc-error", "wrong-station", "wrong-function",
// "exception", "short", "no-reply".
QString purposeToken(Purpose purpose);
QString outcomeToken(Outcome outcome);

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
