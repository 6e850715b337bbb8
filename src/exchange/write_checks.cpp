/*
 * Remembers each parameter write and address change as it ends, then settles it from a later
 * exchange whose reply shows what the instrument now holds. noteEnded sorts the exchanges by
 * purpose: writes are only stored, register reads can settle both kinds, and the other reads and
 * probes can settle an address change alone. A settled entry leaves the pending state, so each
 * yields one confirmation at most.
 */
#include "write_checks.h"

#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"

namespace kt::exchange {

std::vector<Confirmation> WriteChecks::noteEnded(const Ended& ended) {
    std::vector<Confirmation> out;
    const Request& request = ended.request;
    switch (request.purpose) {
    case Purpose::Write:
    case Purpose::CalibrationWrite: {
        // The write's outcome is not consulted, so one that ended without a proper reply is
        // checked by the next read too.
        const int row = protocol::kFirstParameterRow + request.parameter;
        // A write supersedes the check of the one before it on the same row.
        parameters_.insert_or_assign(row,
                                     PendingParameter{request.id, request.device, request.station(),
                                                      request.parameter, request.secondField()});
        break;
    }
    case Purpose::AddressChange:
        // There is one slot for all ports: a second address change replaces a pending first.
        address_ = PendingAddress{request.id, request.device,
                                  static_cast<std::uint8_t>(request.secondField())};
        break;
    case Purpose::Read:
    case Purpose::Poll:
    case Purpose::CalibrationRead:
    case Purpose::CalibrationReadBack:
        checkParameters(ended, out);
        checkAddress(ended, out);
        break;
    case Purpose::AddressRead:
    case Purpose::DeviceInfo:
    case Purpose::FindAddressRead:
    case Purpose::FindProbe:
    case Purpose::FindDeviceInfo:
    case Purpose::CalibrationDeviceInfo:
        checkAddress(ended, out);
        break;
    }
    return out;
}

void WriteChecks::checkParameters(const Ended& read, std::vector<Confirmation>& out) {
    const auto* readings = std::get_if<std::vector<RegisterReading>>(&read.payload);
    if (read.outcome != Outcome::Ok || readings == nullptr) {
        return;
    }
    const int first = read.request.firstField();
    // The loop header does not advance, because erase already returns the next entry.
    for (auto it = parameters_.begin(); it != parameters_.end();) {
        const int row = it->first;
        const PendingParameter& write = it->second;
        // Register k of the reply is register first + k of the instrument.
        const int position = row - first;
        // A read of 5 registers from row 10 covers rows 10 to 14: row 12 is at position 2, while
        // row 15 gives 5 and stays pending.
        const bool covers = write.device == read.request.device &&
                            write.station == read.request.station() && position >= 0 &&
                            position < static_cast<int>(readings->size());
        if (!covers) {
            ++it;
            continue;
        }
        const std::uint16_t readBack = (*readings)[static_cast<std::size_t>(position)].raw;
        // Built before the erase below, which ends the life of the entry that `write` refers to.
        out.push_back(
            {.writeId = write.writeId,
             .checkedById = read.request.id,
             .purpose = Purpose::Write,
             .parameter = write.parameter,
             .row = row,
             .sent = write.sent,
             .readBack = readBack,
             .confirmed = registerNumber(row, readBack) == registerNumber(row, write.sent)});
        it = parameters_.erase(it);
    }
}

void WriteChecks::checkAddress(const Ended& ended, std::vector<Confirmation>& out) {
    if (!address_ || ended.outcome != Outcome::Ok || ended.received.isEmpty() ||
        ended.request.device != address_->device) {
        return;
    }
    const auto replier = static_cast<std::uint8_t>(ended.received[0]);
    // Any reply from the new address confirms it; an address read names the address in force.
    const bool fromTarget = replier == address_->target;
    // After a change from 1 to 5, a probe answered by 1 settles nothing, but an address read
    // answered by 1 settles the change as not confirmed.
    if (!fromTarget && ended.request.purpose != Purpose::AddressRead) {
        return;
    }
    out.push_back({.writeId = address_->writeId,
                   .checkedById = ended.request.id,
                   .purpose = Purpose::AddressChange,
                   .sent = address_->target,
                   .readBack = replier,
                   .confirmed = fromTarget});
    address_.reset();
}

} // namespace kt::exchange
