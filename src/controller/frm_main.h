#pragma once

#include "serial/comm_line_view.h"
#include "controller/form_view.h"
#include "controller/handler_gate.h"
#include "controller/line_access.h"
#include "controller/line_lease.h"
#include "controller/reply_decoder.h"
#include "core/message_sink.h"
#include "exchange/exchange_tracker.h"
#include "exchange/system_clock.h"
#include "modbus/instrument_protocol.h"
#include "modbus/request_frame.h"
#include "serial/comm_control.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>

namespace kt {

// The window controller: the state that every operation shares, startup, the request
// sequence, the receive handler, and one handler per event of the window. It owns no widget;
// it reads and writes the window through FormView and talks to the line through CommControl.
// Its handlers are defined in the files beside this one, one per section below.
//
// Events of the window: each runs to its end; one that comes while another runs (inside a
// message box's event loop) is dropped, except the receive event, which runs right after.
//
// One exchange at a time: an operator's command given while a request waits for its reply runs
// when that exchange has ended, in the order given; a polling tick that comes while an
// operator's command waits for its reply does the same.
class FrmMain : public QObject, public LineAccess {
    Q_OBJECT

public:
    // frm_main.cpp: the form variables, startup, the request sequence and the receive handler.
    // `clock` times the exchanges (tests pass their own); null: the system's.
    FrmMain(FormView& view, CommControl& comm, MessageSink& messages,
            exchange::Clock* clock = nullptr, QObject* parent = nullptr);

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

    // What the views beside the window may do (line_access.h).
    LineLease& lease() override { return lease_; }
    bool polling() const override { return timer2_.isActive() && PollEnabled; }
    void useStation(int station, int baud) override;

    // The operator typed in the value box of `row`, or pressed Escape in it: a calibration
    // parameter's box keeps what was typed until its "设置" sends it, or until Escape brings
    // back the value of the last read.
    void txtValueEdited(int row);
    void txtValueEscape(int row);

    // single_read_commands.cpp
    void comDoOnceClick();

    // polling_commands.cpp
    void cmdOneMClick();
    void cmdStopOnceClick();
    void timer2Tick();

    // parameter_commands.cpp
    void cmdSetClick(int index);

    // address_commands.cpp
    void cmdReadAddClick();
    void cmdChangeIDClick();

    // device_info_commands.cpp
    void command2Click();

    // port_commands.cpp
    void combo1Click();
    void combo2Click();
    void cmdComClick();
    void command1Click();

private:
    // frm_main.cpp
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
    // An operator's command that sends a request: now, or when the line is free and the
    // commands given before it have run.
    void operatorCommand(std::function<void()> body);
    // Runs `work` after the handler that runs now, or at once when none runs.
    void afterHandler(std::function<void()> work);
    // Runs the commands and the tick that wait, while the line is free.
    void runWaiting();
    bool operatorExchangeInFlight() const;
    // Whether the silence between frames has passed since the last byte received.
    bool lineSilent() const;
    void runAfterSilence();
    bool refusedWhileHeld();
    void onComm();
    void drainPendingEvents();
    void exchangeEnded(const exchange::Ended& ended);
    void showCheckedReply(const exchange::Ended& ended);
    void receiveHandler(int commEvent);
    exchange::Payload showRegisterReply(std::span<const std::uint8_t> bytes);
    void receiveSetUp();
    RequestFrame completeRequest(const FrameBody& body);
    void sendStandardRequest(const FrameBody& body, int threshold,
                             const exchange::Tracker::Details& details);
    // `refusal` and `source` are message texts of core/messages.h, translated when shown.
    std::optional<double> numberIn(Field field, const char* refusal);
    std::optional<std::uint8_t> stationByte();
    void tell(const char* source);
    QString settingsText() const;

    // single_read_commands.cpp
    void singleRead(exchange::Purpose purpose);
    bool countAttempt();

    // polling_commands.cpp
    void pollingTick();
    void dropWaitingTick();

    // parameter_commands.cpp
    void writeParameter(int index);

    // address_commands.cpp
    void changeAddress();

    // device_info_commands.cpp
    void readDeviceInfo();

    // port_commands.cpp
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
    CommLineView line_;
    exchange::SystemClock systemClock_;
    exchange::Tracker exchanges_;
    // The frame of the last request built, sent or not: what a register reply must answer.
    RequestFrame lastFrame_{};
    LineLease lease_;

    // What waits for the line, in the order given; an empty entry is the polling tick, which
    // waits once however many ticks come meanwhile.
    std::deque<std::function<void()>> waiting_;
    bool tickWaiting_ = false;

    // The calibration parameters' boxes (rows 4 to 8) that the operator has typed in since the
    // last read, and the text the last read gave each.
    std::array<bool, protocol::kParameterCount> edited_{};
    std::array<std::optional<QString>, protocol::kParameterCount> lastRead_{};
};

} // namespace kt
