#pragma once

#include "exchange/exchange_facts.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kt::exchange {

// Keeps the writes that no read has checked yet, and checks them against the exchanges that
// end after them: a parameter write against the next register read of the same station and
// port that covers its row, an address change against the next reply from the new address or
// the next address read.
class WriteChecks {
public:
    // The confirmations that `ended` brings, oldest write first.
    std::vector<Confirmation> noteEnded(const Ended& ended);

    // Writes not yet checked.
    std::size_t pendingCount() const { return parameters_.size() + (address_ ? 1 : 0); }

private:
    struct PendingParameter {
        std::uint64_t writeId;
        QString device;
        std::uint8_t station;
        int parameter;
        std::uint16_t sent;
    };
    struct PendingAddress {
        std::uint64_t writeId;
        QString device;
        std::uint8_t target;
    };

    void checkParameters(const Ended& read, std::vector<Confirmation>& out);
    void checkAddress(const Ended& ended, std::vector<Confirmation>& out);

    // By register row; a later write of the same row replaces the earlier one's check.
    std::map<int, PendingParameter> parameters_;
    std::optional<PendingAddress> address_;
};

} // namespace kt::exchange
