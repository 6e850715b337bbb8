// Reading the instrument's 11-character device information.
#include "controller/frm_main.h"
#include "modbus/instrument_protocol.h"

namespace kt {

// The read may be queued by operatorCommand, so the station box is read when the command runs, not
// at the click.
void FrmMain::command2Click() {
    operatorCommand([this] { readDeviceInfo(); });
}

void FrmMain::readDeviceInfo() {
    const auto station = stationByte();
    if (!station) {
        return;
    }
    // With this mode receiveHandler skips the register boxes; showCheckedReply fills the type box
    // once the exchange ends Ok.
    ReplyMode = ReplyDecoder::DeviceInfo;
    sendStandardRequest(frameBody(*station, protocol::kReadDeviceInfo, 0x0000, 0x0005),
                        protocol::kDeviceInfoReplyLength,
                        {.purpose = exchange::Purpose::DeviceInfo});
}

} // namespace kt
