// Writing one of the five calibration parameters.
#include "core/frm_main.h"
#include "core/messages.h"
#include "core/number_rules.h"
#include "operations/parameter_encoding.h"

namespace kt {

void FrmMain::cmdSetClick(int index) {
    handle([this, index] { writeParameter(index); });
}

// Each check tells the operator its own message and returns, so ReplyMode changes and a request
// goes out only after the value, its encoding and the station have passed. An index outside the
// parameters returns silently.
void FrmMain::writeParameter(int index) {
    if (index < 0 || index >= kParameterCount) {
        return;
    }
    // The parameters' boxes follow four others: index 0 reads box 4 and index 4 reads box 8.
    const auto typed = rules::numericValue(view_.valueText(index + 4));
    if (!typed) {
        tell(messages::kBadParameter);
        return;
    }
    const auto encoded = encodeParameter(index, *typed);
    if (!encoded) {
        tell(messages::kParameterOutOfRange);
        return;
    }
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

    ReplyMode = 6;
    // The encoded value goes high byte first: 1234 is sent as 4 and 210.
    const FrameBody body{*stationByte,
                         0x06,
                         0x0A,
                         static_cast<std::uint8_t>(index),
                         static_cast<std::uint8_t>(*encoded / 256),
                         static_cast<std::uint8_t>(*encoded % 256)};
    sendStandardRequest(body, 6);
}

} // namespace kt
