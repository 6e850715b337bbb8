// The single read of up to ten registers, clicked or polled.
#include "controller/frm_main.h"
#include "core/messages.h"
#include "core/number_rules.h"
#include "modbus/hex_text.h"
#include "modbus/instrument_protocol.h"

namespace kt {

void FrmMain::comDoOnceClick() {
    operatorCommand([this] { singleRead(exchange::Purpose::Read); });
}

// Counts the attempt; false when the receive count has run ahead and the read is held back.
bool FrmMain::countAttempt() {
    const double attempts = rules::floorOfText(view_.text(Field::Counter)).value_or(0) + 1;
    view_.setText(Field::Counter, QString::number(static_cast<qint64>(attempts)));
    const double received = rules::floorOfText(view_.text(Field::ErrCounter)).value_or(0);
    return !(received > attempts);
}

void FrmMain::singleRead(exchange::Purpose purpose) {
    CmdText.clear();

    // In this order: the count is tested before the start.
    const auto station = numberIn(Field::StationID, messages::kBadStation);
    if (!station) {
        return;
    }
    const auto function = numberIn(Field::FunID, messages::kBadFunction);
    if (!function) {
        return;
    }
    const auto count = numberIn(Field::DataLength, messages::kBadDataLength);
    if (!count) {
        return;
    }
    const auto start = numberIn(Field::StartID, messages::kBadStart);
    if (!start) {
        return;
    }
    if (rules::floorOf(*count) > protocol::kRegisterCount) {
        tell(messages::kDataLengthRange);
        return;
    }

    view_.setText(Field::State, QString());
    if (!countAttempt()) {
        return;
    }

    if (!comm_.portOpen()) {
        // Cleared before the message, so that nothing sees the polling on while it is shown.
        PollEnabled = false;
        tell(messages::kPortClosed);
        view_.bringToFront(Lamp::NotConnected);
        return;
    }
    view_.bringToFront(Lamp::Yellow);
    receiveSetUp();

    // A field outside a byte leaves its byte 0; the request still goes out.
    const std::uint8_t registers = rules::asByte(rules::floorOf(*count)).value_or(0);
    const RequestFrame frame =
        completeRequest(frameBody(rules::asByte(rules::floorOf(*station)).value_or(0),
                                  rules::byteConversion(*function).value_or(0),
                                  rules::asByte(rules::floorOf(*start)).value_or(0), registers));

    ReplyLength = static_cast<std::int16_t>(protocol::registerReplyLength(registers));
    comm_.setRThreshold(ReplyLength);
    ReplyMode = ReplyDecoder::RegisterValues;
    if (comm_.setOutput(frame)) {
        exchanges_.requestSent(frame, {.purpose = purpose});
    }
    CmdText = QString::fromLatin1(requestText(frame));
    view_.setText(Field::Command, CmdText);
}

} // namespace kt
