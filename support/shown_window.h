#pragma once

#include "ui/program.h"

// The program's window with all the controller has shown so far, without waiting for the end of
// the frame that would pass it on.
inline kt::MainWindow& shownWindow(kt::Program& program) {
    program.view().showNow();
    return program.window();
}
