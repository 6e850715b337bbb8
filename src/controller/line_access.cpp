/*
 * Tells a view beside the main window why it can't use the line, testing for a closed port before
 * polling; empty means neither applies.
 */
#include "controller/line_access.h"

#include "serial/comm_control.h"

#include <QCoreApplication>

namespace kt {

QString lineRefusal(const CommControl& comm, const LineAccess& mainWindow) {
    if (!comm.portOpen()) {
        return QCoreApplication::translate("kt::LineAccess", "串口未打开：请先在主窗口打开串口。");
    }
    if (mainWindow.polling()) {
        return QCoreApplication::translate("kt::LineAccess", "主窗口正在定时读取：请先停止读取。");
    }
    return {};
}

} // namespace kt
