#pragma once

#include "exchange/exchange_facts.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace kt::exchange {

// How the reply to a purpose's request is made: its length and who answers.
enum class ReplyShape {
    Registers,      // two bytes per register asked, from the station asked
    RegistersAtRow, // the same, the first at the row of the first register asked
    AnyStationOne,  // one register, from whichever instrument answers (its own address)
    WriteEcho,      // the request repeated
    AddressChanged, // the former address, the function, the register's high byte, the new one
    DeviceInfo,     // the 11 characters of the device information
};

// Who sends a purpose's requests: the main window, or a view beside it that has borrowed the
// line.
enum class Sender { MainWindow, Finder, Calibration };

// One purpose of an exchange: the word that names it in files and in the record, its name in
// the window's language (a source text in the context "kt::exchange"), the reply it expects
// and who sends it. A new purpose is one more row here.
struct PurposeFacts {
    Purpose purpose;
    const char* token;
    const char* words;
    ReplyShape reply;
    Sender sender;
};

const PurposeFacts& purposeFacts(Purpose purpose);
// Every purpose, in the order of the table.
std::span<const PurposeFacts> allPurposes();
// The purpose a file or the record names by `token`; none for a word that names none.
std::optional<Purpose> purposeOfToken(std::string_view token);

} // namespace kt::exchange
