// Reading the instrument's bus address and moving it to another.
#include "core/frm_main.h"
#include "core/messages.h"
#include "core/number_rules.h"

namespace kt {

void FrmMain::cmdReadAddClick() {
    handle([this] {
        ReplyMode = 6;
        sendStandardRequest({250, 0x03, 0x00, 0x00, 0x00, 0x01}, 6);
    });
}

void FrmMain::cmdChangeIDClick() {
    handle([this] { changeAddress(); });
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
    if (*target > 250) {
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

    ReplyMode = 5;
    ReplyLength = 6;
    sendStandardRequest({*presentByte, 0x06, 0x0B, 0x00, 0x00, *targetByte}, ReplyLength);
}

} // namespace kt
