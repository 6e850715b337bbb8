#include "purposes.h"

#include <QtGlobal>

#include <array>

namespace kt::exchange {

namespace {

constexpr std::array<PurposeFacts, 6> kPurposes = {{
    {Purpose::Read, "read", QT_TRANSLATE_NOOP("kt::exchange", "单次读取"), ReplyShape::Registers},
    {Purpose::Poll, "poll", QT_TRANSLATE_NOOP("kt::exchange", "循环读取"), ReplyShape::Registers},
    {Purpose::Write, "write", QT_TRANSLATE_NOOP("kt::exchange", "参数设置"), ReplyShape::WriteEcho},
    {Purpose::AddressRead, "address-read", QT_TRANSLATE_NOOP("kt::exchange", "读地址"),
     ReplyShape::AnyStationOne},
    {Purpose::AddressChange, "address-change", QT_TRANSLATE_NOOP("kt::exchange", "修改地址"),
     ReplyShape::AddressChanged},
    {Purpose::DeviceInfo, "device-info", QT_TRANSLATE_NOOP("kt::exchange", "读设备信息"),
     ReplyShape::DeviceInfo},
}};

} // namespace

const PurposeFacts& purposeFacts(Purpose purpose) {
    const auto index = static_cast<std::size_t>(purpose);
    Q_ASSERT(index < kPurposes.size() && kPurposes[index].purpose == purpose);
    return kPurposes[index];
}

} // namespace kt::exchange
