#include "hangup_signal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kt {

namespace {

// The write end for the handler: a signal handler reaches nothing but a static.
volatile std::sig_atomic_t handlerSocket = -1;

void onHangup(int) {
    const char byte = 1;
    // Nothing to do in a handler when the pair is full: a hangup is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(handlerSocket, &byte, 1);
}

} // namespace

HangupSignal::HangupSignal(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &HangupSignal::drain);
    handlerSocket = sockets_[0];
    struct sigaction action = {};
    action.sa_handler = onHangup;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &action, nullptr);
}

HangupSignal::~HangupSignal() {
    if (sockets_[0] < 0) {
        return;
    }
    std::signal(SIGHUP, SIG_DFL);
    handlerSocket = -1;
    ::close(sockets_[0]);
    ::close(sockets_[1]);
}

void HangupSignal::drain() {
    char bytes[16];
    while (::read(sockets_[1], bytes, sizeof bytes) > 0) {
    }
    emit received();
}

} // namespace kt
