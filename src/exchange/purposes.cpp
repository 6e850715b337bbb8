/*
 * Keeps the fixed facts of each purpose in one table, read by position for a Purpose and by search
 * for a token. The reply check and the texts draw on these rows instead of having switches of
 * their own. The table lives as long as the program, so the references and the span handed out
 * stay valid.
 */
#include "purposes.h"

#include <QtGlobal>

#include <array>

namespace kt::exchange {

namespace {

// Rows must stand in the order of the Purpose enumerators, because purposeFacts uses the value as
// an index. The size has to grow with the rows: a spare element would have a null token, which
// purposeOfToken cannot compare.
constexpr std::array<PurposeFacts, 13> kPurposes = {{
    {Purpose::Read, "read", QT_TRANSLATE_NOOP("kt::exchange", "单次读取"), ReplyShape::Registers,
     Sender::MainWindow},
    {Purpose::Poll, "poll", QT_TRANSLATE_NOOP("kt::exchange", "循环读取"), ReplyShape::Registers,
     Sender::MainWindow},
    {Purpose::Write, "write", QT_TRANSLATE_NOOP("kt::exchange", "参数设置"), ReplyShape::WriteEcho,
     Sender::MainWindow},
    {Purpose::AddressRead, "address-read", QT_TRANSLATE_NOOP("kt::exchange", "读地址"),
     ReplyShape::AnyStationOne, Sender::MainWindow},
    {Purpose::AddressChange, "address-change", QT_TRANSLATE_NOOP("kt::exchange", "修改地址"),
     ReplyShape::AddressChanged, Sender::MainWindow},
    {Purpose::DeviceInfo, "device-info", QT_TRANSLATE_NOOP("kt::exchange", "读设备信息"),
     ReplyShape::DeviceInfo, Sender::MainWindow},
    {Purpose::FindAddressRead, "find-address-read", QT_TRANSLATE_NOOP("kt::exchange", "查找读地址"),
     ReplyShape::AnyStationOne, Sender::Finder},
    {Purpose::FindProbe, "find-probe", QT_TRANSLATE_NOOP("kt::exchange", "查找扫描"),
     ReplyShape::Registers, Sender::Finder},
    {Purpose::FindDeviceInfo, "find-device-info", QT_TRANSLATE_NOOP("kt::exchange", "查找读信息"),
     ReplyShape::DeviceInfo, Sender::Finder},
    {Purpose::CalibrationDeviceInfo, "calibration-device-info",
     QT_TRANSLATE_NOOP("kt::exchange", "校准读信息"), ReplyShape::DeviceInfo, Sender::Calibration},
    {Purpose::CalibrationRead, "calibration-read", QT_TRANSLATE_NOOP("kt::exchange", "校准读数"),
     ReplyShape::Registers, Sender::Calibration},
    {Purpose::CalibrationWrite, "calibration-write", QT_TRANSLATE_NOOP("kt::exchange", "校准写入"),
     ReplyShape::WriteEcho, Sender::Calibration},
    {Purpose::CalibrationReadBack, "calibration-read-back",
     QT_TRANSLATE_NOOP("kt::exchange", "校准读回"), ReplyShape::RegistersAtRow,
     Sender::Calibration},
}};

} // namespace

const PurposeFacts& purposeFacts(Purpose purpose) {
    const auto index = static_cast<std::size_t>(purpose);
    // Catches a row out of order, but only in builds with assertions on; elsewhere the wrong row
    // would be returned silently. Purpose::Poll has the value 1 and must find its row at index 1.
    Q_ASSERT(index < kPurposes.size() && kPurposes[index].purpose == purpose);
    return kPurposes[index];
}

std::span<const PurposeFacts> allPurposes() {
    return kPurposes;
}

std::optional<Purpose> purposeOfToken(std::string_view token) {
    for (const PurposeFacts& facts : kPurposes) {
        // The string_view compares characters, not pointers, and the whole word: "write" finds
        // Purpose::Write and never "calibration-write". An empty token matches no row.
        if (token == facts.token) {
            return facts.purpose;
        }
    }
    return std::nullopt;
}

} // namespace kt::exchange
