// Reading the instrument's 11-character device information.
#include "core/frm_main.h"
#include "core/messages.h"
#include "core/number_rules.h"

namespace kt {

void FrmMain::command2Click() {
    handle([this] { readDeviceInfo(); });
}

void FrmMain::readDeviceInfo() {
    const auto station = rules::numericValue(view_.text(Field::StationID));
    if (!station) {
        tell(messages::kBadStation);
        return;
    }
    const auto stationByte = rules::byteConversion(*station);
    if (!stationByte) {
        tell(messages::kStationOutOfRange);
        return;
    }
    // Both refusals return before this, so a bad station leaves the reply mode as it was and sends
    // nothing.
    ReplyMode = 7;
    // 16 is the whole reply: 3 leading bytes, 11 characters and 2 CRC bytes.
    sendStandardRequest({*stationByte, 0x26, 0x00, 0x00, 0x00, 0x05}, 16);
}

} // namespace kt
