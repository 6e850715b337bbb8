// Writing one of the five calibration parameters.
#include "controller/frm_main.h"
#include "core/messages.h"
#include "core/number_rules.h"
#include "modbus/instrument_protocol.h"
#include "operations/parameter_encoding.h"

namespace kt {

void FrmMain::cmdSetClick(int index) {
    // The index is captured by value because the command may wait in the queue after this call
    // returns. The box is read only when it runs, so text typed meanwhile is what gets sent.
    operatorCommand([this, index] { writeParameter(index); });
}

void FrmMain::writeParameter(int index) {
    if (index < 0 || index >= protocol::kParameterCount) {
        return;
    }
    // Index 0 to 4 maps to rows 4 to 8, so index 2 reads row 6.
    const QString typedText = view_.valueText(protocol::kFirstParameterRow + index);
    const auto typed = rules::numericValue(typedText);
    if (!typed) {
        tell(messages::kBadParameter);
        return;
    }
    const auto encoded = encodeParameter(index, *typed);
    if (!encoded) {
        tell(messages::kParameterOutOfRange);
        return;
    }
    // The station is checked last; a refusal at any check leaves the edited mark set, so the next
    // read won't overwrite the typed text.
    const auto station = stationByte();
    if (!station) {
        return;
    }

    // What was typed is sent now: the next read fills the box again.
    edited_[static_cast<std::size_t>(index)] = false;
    // Keeps receiveHandler from decoding the write's echo as register values.
    ReplyMode = ReplyDecoder::ReplierAddress;
    const auto parameterRegister =
        static_cast<std::uint16_t>(protocol::kFirstParameterRegister + index);
    sendStandardRequest(
        frameBody(*station, protocol::kWriteSingleRegister, parameterRegister, *encoded),
        protocol::kShortReplyThreshold,
        {.purpose = exchange::Purpose::Write,
         .parameter = index,
         .typed = *typed,
         .typedText = typedText});
}

} // namespace kt
