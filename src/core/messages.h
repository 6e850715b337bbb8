#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the message boxes. Each name holds its source text, in Simplified Chinese, as the
// translation catalogue knows it (lupdate reads them here); shown() gives it in the operator's
// language when the box is shown, after the translator is installed.
namespace kt::messages {

inline QString shown(const char* source) {
    return QCoreApplication::translate("kt::messages", source);
}

inline constexpr const char* kAppTitle = QT_TRANSLATE_NOOP("kt::messages", "KT4600R工具软件");
inline constexpr const char* kOpenFailureTitle = QT_TRANSLATE_NOOP("kt::messages", "出错提示");
inline constexpr const char* kOpenFailure =
    QT_TRANSLATE_NOOP("kt::messages", "串口已打开或被占用！");
inline constexpr const char* kSelectPort = QT_TRANSLATE_NOOP("kt::messages", "请选择端口");
inline constexpr const char* kPortClosed =
    QT_TRANSLATE_NOOP("kt::messages", "打开串口出错，请确定串口是否已被占用");
// A command refused while a view beside the window has borrowed the line, saying which.
inline constexpr const char* kLineLentToFinder =
    QT_TRANSLATE_NOOP("kt::messages", "串口已借给查找设备：查找正在进行，主窗口的命令暂不可用。");
// Asked when a window closes during a calibration.
inline constexpr const char* kStopCalibration =
    QT_TRANSLATE_NOOP("kt::messages", "校准正在进行，确定要停止吗？");
inline constexpr const char* kLineLentToCalibration =
    QT_TRANSLATE_NOOP("kt::messages", "串口已借给校准：校准正在进行，主窗口的命令暂不可用。");

inline constexpr const char* kBadStation =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的设备地址格式有误!");
inline constexpr const char* kBadFunction =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的功能码格式有误!");
inline constexpr const char* kBadDataLength =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的数据长度格式有误!");
inline constexpr const char* kBadStart =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的起始地址格式有误!");
inline constexpr const char* kDataLengthRange =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的数据长度格式有误,正确的值应该为1-10!");

// The two interval messages name different lower bounds: a text that is no number is told
// 100-60000, a number out of range 50-60000. The bound tested is 50
// (polling::kShortestInterval); both texts stay as the window has always shown them.
inline constexpr const char* kIntervalNotNumeric =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
inline constexpr const char* kIntervalRange =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的定时时长格式有误，应该为数字，值范围为50-60000!");

inline constexpr const char* kBadParameter =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的值有误，请输入0-9的数据，不能含字母！");
inline constexpr const char* kParameterOutOfRange =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的值超出范围，无法写入！");
inline constexpr const char* kStationOutOfRange =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的设备地址超出范围，正确的值应该为0-255!");

inline constexpr const char* kBadPresentAddress =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的原设备地址格式有误!");
inline constexpr const char* kBadTargetAddress =
    QT_TRANSLATE_NOOP("kt::messages", "你输入的目标设备地址格式有误!");
inline constexpr const char* kAddressZero =
    QT_TRANSLATE_NOOP("kt::messages", "请指定正确的设备地址，正确值范围为1-250");
inline constexpr const char* kAddressAbove250 =
    QT_TRANSLATE_NOOP("kt::messages", "请指定正确的设备地址，正确值范围为1-250!");

} // namespace kt::messages
