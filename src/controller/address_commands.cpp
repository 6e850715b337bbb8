// Reading the instrument's bus address and moving it to another.
#include "controller/frm_main.h"
#include "core/messages.h"
#include "core/number_rules.h"
#include "modbus/instrument_protocol.h"

namespace kt {

void FrmMain::cmdReadAddClick() {
    operatorCommand([this] {
        ReplyMode = ReplyDecoder::ReplierAddress;
        sendStandardRequest(
            frameBody(protocol::kAddressQueryStation, protocol::kReadHoldingRegisters, 0, 1),
            protocol::kShortReplyThreshold, {.purpose = exchange::Purpose::AddressRead});
    });
}

void FrmMain::cmdChangeIDClick() {
    operatorCommand([this] { changeAddress(); });
}

void FrmMain::changeAddress() {
    const auto present = rules::floorOfText(view_.text(Field::SetID0));
    if (!present) {
        tell(messages::kBadPresentAddress);
        return;
    }
    const auto target = rules::floorOfText(view_.text(Field::SetID1));
    if (!target) {
        tell(messages::kBadTargetAddress);
        return;
    }
    if (*present == 0 || *target == 0) {
        tell(messages::kAddressZero);
        return;
    }
    if (*target > protocol::kHighestAddress) {
        tell(messages::kAddressAbove250);
        return;
    }
    // A present address 251 to 255 is accepted; one that does not fit a byte, or a negative
    // target, cannot be framed and is refused like a zero address.
    const auto presentByte = rules::asByte(*present);
    const auto targetByte = rules::asByte(*target);
    if (!presentByte || !targetByte) {
        tell(messages::kAddressZero);
        return;
    }

    ReplyMode = ReplyDecoder::NewAddress;
    ReplyLength = protocol::kShortReplyThreshold;
    sendStandardRequest(
        frameBody(*presentByte, protocol::kWriteSingleRegister, protocol::kAddressRegister,
                  *targetByte),
        ReplyLength, {.purpose = exchange::Purpose::AddressChange, .targetAddress = *targetByte});
}

} // namespace kt
