/*
 * Lends the main window's line to one holder at a time and restores it afterwards. A successful
 * take records the holder and the port's settings, receive threshold and input length; giveBack
 * puts those three back. In between, held() makes the main window drop receive events and refuse
 * commands, so the two calls must be paired by the same holder.
 */
#include "controller/line_lease.h"

#include "core/messages.h"
#include "serial/comm_control.h"

#include <QCoreApplication>

namespace kt {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("kt::LineLease", source);
}

} // namespace

LineLease::LineLease(CommControl& comm, std::function<bool()> polling,
                     std::function<bool()> operatorBusy, QObject* parent)
    : QObject(parent), comm_(comm), polling_(std::move(polling)),
      operatorBusy_(std::move(operatorBusy)) {}

// Refusals come before any member changes, so a refused take leaves the current loan and its saved
// values intact. A holder that calls twice is refused too.
QString LineLease::take(LineHolder holder) {
    if (holder_ == LineHolder::Calibration) {
        return text(QT_TRANSLATE_NOOP("kt::LineLease", "校准正在进行：请等它结束或先停止校准。"));
    }
    if (holder_ == LineHolder::Finder) {
        return text(QT_TRANSLATE_NOOP("kt::LineLease", "查找正在进行：请等它结束或先停止查找。"));
    }
    if (!comm_.portOpen()) {
        return text(QT_TRANSLATE_NOOP("kt::LineLease", "串口未打开：请先在主窗口打开串口。"));
    }
    if (polling_()) {
        return text(QT_TRANSLATE_NOOP("kt::LineLease", "主窗口正在定时读取：请先停止读取。"));
    }
    if (operatorBusy_()) {
        return text(QT_TRANSLATE_NOOP("kt::LineLease", "主窗口的命令正在等待应答：请稍候再试。"));
    }
    holder_ = holder;
    lentSettings_ = comm_.settings();
    lentThreshold_ = comm_.rThreshold();
    lentInputLen_ = comm_.inputLen();
    return {};
}

void LineLease::giveBack(LineHolder holder) {
    if (holder != holder_ || holder == LineHolder::None) {
        return;
    }
    // From here on onComm stops discarding receive events.
    holder_ = LineHolder::None;
    // A port closed under the holder stays closed, to open again at the settings it was lent
    // at.
    if (comm_.portOpen() && comm_.settings() != lentSettings_) {
        // The port is reopened only when the settings differ, for instance after the holder
        // changed the baud rate.
        comm_.setPortOpen(false);
        comm_.setSettings(lentSettings_);
        comm_.setPortOpen(true);
    } else {
        comm_.setSettings(lentSettings_);
    }
    // Bytes left from the holder's exchanges are dropped before the threshold is restored, so they
    // aren't taken for a reply to the main window.
    comm_.setInBufferCount(0);
    comm_.setInputLen(lentInputLen_);
    comm_.setRThreshold(lentThreshold_);
}

const char* LineLease::lentMessage() const {
    switch (holder_) {
    case LineHolder::Finder:
        return messages::kLineLentToFinder;
    case LineHolder::Calibration:
        return messages::kLineLentToCalibration;
    case LineHolder::None:
        break;
    }
    return nullptr;
}

void LineLease::recall() {
    if (held()) {
        emit recalled(holder_);
    }
}

} // namespace kt
