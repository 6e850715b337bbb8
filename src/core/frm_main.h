#pragma once

#include "core/form_view.h"
#include "core/handler_gate.h"
#include "core/message_sink.h"
#include "modbus/request_frame.h"
#include "serial/comm_control.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <span>

namespace kt {

// The window controller: the state that every operation shares, startup, the request
// sequence, the receive handler, and one handler per event of the window. It owns no widget;
// it reads and writes the window through FormView and talks to the line through CommControl.
class FrmMain : public QObject {
    Q_OBJECT

public:
    FrmMain(FormView& view, CommControl& comm, MessageSink& messages, QObject* parent = nullptr);

    // Form variables.
    std::int16_t CommNum = 0;
    std::int32_t CommRate = 0;
    std::uint8_t HiByte = 0;
    std::uint8_t LoByte = 0;
    bool PollEnabled = false;
    std::int16_t ReplyMode = 0;
    std::int16_t ReplyLength = 0;
    QString CmdText;
    std::int32_t RecvCount = 0;

    // Events of the window. Each runs to its end; one that comes while another runs (inside a
    // message box's event loop) is dropped, except the receive event, which runs right after.
    void formLoad();
    void comDoOnceClick();
    void cmdOneMClick();
    void cmdStopOnceClick();
    void timer2Tick();
    void cmdSetClick(int index);
    void cmdReadAddClick();
    void cmdChangeIDClick();
    void command2Click();
    void combo1Click();
    void combo2Click();
    void cmdComClick();
    void command1Click();

    const QTimer& timer2() const { return timer2_; }

private:
    template <typename Body> void handle(Body&& body) {
        if (gate_.run(std::forward<Body>(body))) {
            drainPendingEvents();
        }
    }
    void onComm();
    void drainPendingEvents();

    // Core.
    void receiveHandler(int commEvent);
    void dispatchReply(std::span<const std::uint8_t> bytes);
    void receiveSetUp();
    RequestFrame completeRequest(const FrameBody& body);
    void sendStandardRequest(const FrameBody& body, int threshold);
    void tell(const QString& text);
    QString settingsText() const;

    // Operations.
    void singleRead();
    bool countAttempt();
    void writeParameter(int index);
    void changeAddress();
    void readDeviceInfo();

    // Port selection.
    void selectPort();
    void selectBaudRate();
    void openPort();
    void OpenOnComm();

    FormView& view_;
    CommControl& comm_;
    MessageSink& messages_;
    QTimer timer2_;
    HandlerGate gate_;
};

} // namespace kt
