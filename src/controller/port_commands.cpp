// Choosing the port and the baud rate, opening and closing the port.
#include "controller/frm_main.h"
#include "core/messages.h"

namespace kt {

void FrmMain::combo1Click() {
    handleUnlessHeld([this] { selectPort(); });
}

void FrmMain::combo2Click() {
    handleUnlessHeld([this] { selectBaudRate(); });
}

void FrmMain::cmdComClick() {
    handleUnlessHeld([this] { openPort(); });
}

void FrmMain::command1Click() {
    handle([this] {
        view_.bringToFront(Lamp::NotConnected);
        if (comm_.portOpen()) {
            comm_.setPortOpen(false);
        }
    });
}

// Every step runs even when an earlier one failed; a port that will not open stays closed
// without a message.
void FrmMain::selectPort() {
    if (comm_.portOpen()) {
        comm_.setPortOpen(false);
    }
    const int position = view_.selectedPortEntry();
    if (position < 0) {
        tell(messages::kSelectPort);
        return;
    }
    comm_.setCommPort(position + 1);
    CommNum = static_cast<std::int16_t>(comm_.commPort());
    comm_.setSettings(settingsText());
    if (comm_.portOpen()) {
        return;
    }
    comm_.setPortOpen(true);
    OpenOnComm();
    PollEnabled = true;
}

void FrmMain::OpenOnComm() {
    comm_.setRThreshold(1);
    comm_.setInputMode(CommControl::kInputModeBinary);
}

void FrmMain::selectBaudRate() {
    const QStringList entries = view_.baudEntries();
    const int position = view_.selectedBaudEntry();
    if (position < 0 || position >= entries.size()) {
        return;
    }
    CommRate = entries[position].toInt();
    if (!comm_.portOpen()) {
        comm_.setSettings(settingsText());
        return;
    }
    comm_.setPortOpen(false);
    comm_.setSettings(settingsText());
    if (!comm_.setPortOpen(true)) {
        // The port was open a moment ago: say that it is now closed.
        reportOpenFailure();
    }
}

void FrmMain::openPort() {
    bool ok = true;
    if (!comm_.portOpen()) {
        ok = comm_.setSettings(settingsText());
        if (ok) {
            view_.bringToFront(Lamp::Connected);
        }
    } else {
        view_.bringToFront(Lamp::Connected);
        comm_.setPortOpen(false);
    }
    if (!ok || !comm_.setPortOpen(true)) {
        reportOpenFailure();
    }
}

void FrmMain::reportOpenFailure() {
    view_.bringToFront(Lamp::NotConnected);
    messages_.showMessage({messages::shown(messages::kOpenFailure),
                           messages::shown(messages::kOpenFailureTitle), true});
}

} // namespace kt
