#pragma once

// What the controller reports about each exchange on the line, for the views and files beside
// the main window (the traffic log, the record, the trend, the finder). Every fact is derived
// from what the request and receive handlers already do; none changes what the window shows.

#include "modbus/request_frame.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace kt::exchange {

using WallClock = std::chrono::system_clock;
using SteadyClock = std::chrono::steady_clock;

// A moment of the wall clock as milliseconds since the Unix epoch, as the views and the record
// keep times.
inline std::int64_t epochMs(WallClock::time_point at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// Why a request was sent.
enum class Purpose {
    Read,          // "单次"
    Poll,          // a tick of the polling timer
    Write,         // a calibration parameter, `Request::parameter` says which
    AddressRead,   // the address read to station 250
    AddressChange, // the bus address moved to `Request::targetAddress`
    DeviceInfo,    // the device information text
    // The finder's requests, while it has borrowed the line.
    FindAddressRead, // the quick find's address read to station 250
    FindProbe,       // the full scan's least register read of one station
    FindDeviceInfo,  // the device information of an instrument found
    // The calibration's requests, while it has borrowed the line.
    CalibrationDeviceInfo, // the device information of an instrument or the reference station
    CalibrationRead,       // rows 0 to 8 of one station, while settling
    CalibrationWrite,      // a correction, `Request::parameter` says which
    CalibrationReadBack,   // the register of a correction just written
};

// How an exchange ended.
enum class Outcome {
    Ok,            // a complete reply whose CRC, station and function check
    CrcError,      // as many bytes as expected (or more), but the CRC does not check
    WrongStation,  // a checked frame from another station
    WrongFunction, // a checked frame with another function code
    Exception,     // a checked exception reply; `Ended::exceptionCode` holds its code
    Short,         // fewer bytes than a reply needs, and they do not check as a frame
    NoReply,       // nothing arrived
};

// What ended an exchange.
enum class EndCause {
    Handled,     // the receive handler took a reply that checked as a whole frame
    ReplyWindow, // the reply window passed
    Superseded,  // the next request was sent (or the port closed) first
};

struct Request {
    std::uint64_t id = 0;
    WallClock::time_point sentAt;
    SteadyClock::time_point sentSteady;
    Purpose purpose = Purpose::Read;
    RequestFrame frame{};
    // The port's device path and baud rate at the time of sending, and its COM number.
    QString device;
    int baud = 0;
    int comNumber = 0;
    // Purpose::Write: the parameter (0 to 4), the number typed and the register value sent.
    int parameter = -1;
    double typed = 0.0;
    // The value box's text as the operator typed it ("2.00", not "2").
    QString typedText;
    // Purpose::AddressChange: the address asked for.
    int targetAddress = -1;

    std::uint8_t station() const { return frame[0]; }
    std::uint8_t function() const { return frame[1]; }
    std::uint16_t firstField() const {
        return static_cast<std::uint16_t>(frame[2] << 8 | frame[3]);
    }
    std::uint16_t secondField() const {
        return static_cast<std::uint16_t>(frame[4] << 8 | frame[5]);
    }
};

// Register `row` of a register reply (the box it fills): its raw value, what the register it
// came from (the read's first register + row) stands for by that register's own row of the
// register table (NaN past the table), and the box's text.
struct RegisterReading {
    int row = 0;
    std::uint16_t raw = 0;
    double value = 0.0;
    QString text; // exactly what the row's box shows
};

struct AddressPayload {
    int address = 0;
};

struct DeviceInfoPayload {
    QString text;
};

using Payload =
    std::variant<std::monostate, std::vector<RegisterReading>, AddressPayload, DeviceInfoPayload>;

struct Ended {
    Request request;
    WallClock::time_point endedAt;
    // From the request to the end (the handled reply, the window's end, the next request).
    double roundTripMs = 0.0;
    QByteArray received;
    Outcome outcome = Outcome::NoReply;
    EndCause cause = EndCause::Handled;
    std::optional<std::uint8_t> exceptionCode;
    // Set for Outcome::Ok only.
    Payload payload;
};

// A write checked against a later read: a parameter against a register read that covers its
// row, an address change against a reply from the new address (or an address read).
struct Confirmation {
    std::uint64_t writeId = 0;     // the Request::id of the write
    std::uint64_t checkedById = 0; // the Request::id of the read that checked it
    Purpose purpose = Purpose::Write;
    int parameter = -1;         // Purpose::Write
    int row = -1;               // Purpose::Write: the register row read back
    std::uint16_t sent = 0;     // the register value or the address sent
    std::uint16_t readBack = 0; // what the read showed
    bool confirmed = false;     // the same to the row's resolution
};

enum class PortState {
    Opened,
    Closed,
    Failed, // would not open
    Lost,   // the line went away while open ("线路中断")
};

struct PortEvent {
    WallClock::time_point at;
    PortState state = PortState::Closed;
    QString device;
    int baud = 0;
    int comNumber = 0;
};

// Receives the facts as they happen. Each call runs in the event loop and must return quickly.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void requestSent(const Request& /*request*/) {}
    virtual void exchangeEnded(const Ended& /*ended*/) {}
    virtual void writeChecked(const Confirmation& /*confirmation*/) {}
    virtual void portChanged(const PortEvent& /*event*/) {}
};

} // namespace kt::exchange
