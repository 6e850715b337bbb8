#pragma once

#include <QString>

// The texts the window shows to the operator.
namespace kt::messages {

inline const QString kAppTitle = QStringLiteral("KT4600R工具软件");
inline const QString kOpenFailureTitle = QStringLiteral("出错提示");
inline const QString kOpenFailure = QStringLiteral("串口已打开或被占用！");
inline const QString kSelectPort = QStringLiteral("请选择端口");
inline const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");

inline const QString kBadStation = QStringLiteral("你输入的设备地址格式有误!");
inline const QString kBadFunction = QStringLiteral("你输入的功能码格式有误!");
inline const QString kBadDataLength = QStringLiteral("你输入的数据长度格式有误!");
inline const QString kBadStart = QStringLiteral("你输入的起始地址格式有误!");
inline const QString kDataLengthRange =
    QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-10!");

inline const QString kIntervalNotNumeric =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
inline const QString kIntervalRange =
    QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");

inline const QString kBadParameter =
    QStringLiteral("你输入的值有误，请输入0-9的数据，不能含字母！");
inline const QString kParameterOutOfRange = QStringLiteral("你输入的值超出范围，无法写入！");
inline const QString kStationOutOfRange =
    QStringLiteral("你输入的设备地址超出范围，正确的值应该为0-255!");

inline const QString kBadPresentAddress = QStringLiteral("你输入的原设备地址格式有误!");
inline const QString kBadTargetAddress = QStringLiteral("你输入的目标设备地址格式有误!");
inline const QString kAddressZero = QStringLiteral("请指定正确的设备地址，正确值范围为1-250");
inline const QString kAddressAbove250 = QStringLiteral("请指定正确的设备地址，正确值范围为1-250!");

} // namespace kt::messages
