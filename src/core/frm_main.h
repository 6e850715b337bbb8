#pragma once

#include "core/form_view.h"
#include "core/handler_gate.h"
#include "core/message_sink.h"
#include "core/reply_decoder.h"
#include "exchange/exchange_tracker.h"
#include "modbus/request_frame.h"
#include "serial/comm_control.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <span>

namespace kt {

// The window controller: the state that every operation shares, startup, the request
// sequence, the receive handler, and one handler per event of the window. It owns no widget;
// it reads and writes the window through FormView and talks to the line through CommControl.
// Its handlers are defined beside the subsystem they belong to, one file per section below.
//
// Events of the window: each runs to its end; one that comes while another runs (inside a
// message box's event loop) is dropped, except the receive event, which runs right after.
class FrmMain : public QObject {
    Q_OBJECT

public:
    // core/frm_main.cpp: the form variables, startup, the request sequence and the receive
    // handler.
    FrmMain(FormView& view, CommControl& comm, MessageSink& messages, QObject* parent = nullptr);

    std::int16_t CommNum = 0;
    std::int32_t CommRate = 0;
    std::uint8_t HiByte = 0;
    std::uint8_t LoByte = 0;
    bool PollEnabled = false;
    ReplyDecoder ReplyMode = ReplyDecoder::None;
    std::int16_t ReplyLength = 0;
    QString CmdText;
    std::int32_t RecvCount = 0;

    void formLoad();

    const QTimer& timer2() const { return timer2_; }

    // The facts of every exchange, for the views beside the window.
    exchange::Tracker& exchanges() { return exchanges_; }

    // While a view beside the window has the line (the finder), the commands that would use the
    // port or change it are refused with the message of a port that cannot be used, and what
    // arrives is not taken for a reply; closing the port and line faults go on as ever.
    void setLineHeld(bool held) { lineHeld_ = held; }
    bool lineHeld() const { return lineHeld_; }

    // operations/single_read_commands.cpp
    void comDoOnceClick();

    // operations/polling_commands.cpp
    void cmdOneMClick();
    void cmdStopOnceClick();
    void timer2Tick();

    // operations/parameter_commands.cpp
    void cmdSetClick(int index);

    // operations/address_commands.cpp
    void cmdReadAddClick();
    void cmdChangeIDClick();

    // operations/device_info_commands.cpp
    void command2Click();

    // serial/port_commands.cpp
    void combo1Click();
    void combo2Click();
    void cmdComClick();
    void command1Click();

private:
    // core/frm_main.cpp
    template <typename Body> void handle(Body&& body) {
        if (gate_.run(std::forward<Body>(body))) {
            drainPendingEvents();
        }
    }
    template <typename Body> void handleUnlessHeld(Body&& body) {
        handle([&] {
            if (!refusedWhileHeld()) {
                std::forward<Body>(body)();
            }
        });
    }
    bool refusedWhileHeld();
    void onComm();
    void drainPendingEvents();
    void receiveHandler(int commEvent);
    exchange::Payload dispatchReply(std::span<const std::uint8_t> bytes);
    void receiveSetUp();
    RequestFrame completeRequest(const FrameBody& body);
    void sendStandardRequest(const FrameBody& body, int threshold,
                             const exchange::Tracker::Details& details);
    // `refusal` and `source` are message texts of core/messages.h, translated when shown.
    std::optional<double> numberIn(Field field, const char* refusal);
    std::optional<std::uint8_t> stationByte();
    void tell(const char* source);
    QString settingsText() const;

    // operations/single_read_commands.cpp
    void singleRead(exchange::Purpose purpose);
    bool countAttempt();

    // operations/parameter_commands.cpp
    void writeParameter(int index);

    // operations/address_commands.cpp
    void changeAddress();

    // operations/device_info_commands.cpp
    void readDeviceInfo();

    // serial/port_commands.cpp
    void selectPort();
    void selectBaudRate();
    void openPort();
    void OpenOnComm();
    void reportOpenFailure();

    FormView& view_;
    CommControl& comm_;
    MessageSink& messages_;
    QTimer timer2_;
    HandlerGate gate_;
    exchange::Tracker exchanges_;
    // The frame of the last request built, sent or not: what a register reply must answer.
    RequestFrame lastFrame_{};
    bool lineHeld_ = false;
};

} // namespace kt
