#pragma once

#include "exchange/exchange_facts.h"

#include <cstddef>

namespace kt::exchange {

// How the reply to a purpose's request is made: its length and who answers.
enum class ReplyShape {
    Registers,      // two bytes per register asked, from the station asked
    AnyStationOne,  // one register, from whichever instrument answers (its own address)
    WriteEcho,      // the request repeated
    AddressChanged, // the former address, the function, the register's high byte, the new one
    DeviceInfo,     // the 11 characters of the device information
};

// One purpose of an exchange: the word that names it in files, its name in the window's
// language (a source text in the context "kt::exchange"), and the reply it expects. A new
// purpose is one more row here.
struct PurposeFacts {
    Purpose purpose;
    const char* token;
    const char* words;
    ReplyShape reply;
};

const PurposeFacts& purposeFacts(Purpose purpose);

} // namespace kt::exchange
