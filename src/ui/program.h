#pragma once

#include "core/frm_main.h"
#include "serial/comm_control.h"
#include "ui/main_window.h"
#include "ui/message_box_sink.h"

#include <memory>

namespace kt {

// The whole program: the window, the port, the controller and the wiring between them.
class Program {
public:
    // `messages` replaces the message boxes (tests record them); null shows real boxes.
    explicit Program(MessageSink* messages = nullptr);

    // Startup, then the window is shown centred.
    void start();

    MainWindow& window() { return window_; }
    FrmMain& controller() { return controller_; }
    CommControl& comm() { return comm_; }

private:
    void connectControls();

    MainWindow window_;
    MessageBoxSink boxes_;
    CommControl comm_;
    FrmMain controller_;
};

} // namespace kt
