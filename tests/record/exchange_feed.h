/*
 * Makes up finished exchanges without any port or instrument. Every exchange starts as a numbered
 * request stamped by a clock that the feed advances itself, is wrapped as a success, and is then
 * altered into the case wanted. The register array stands for the instrument's memory: an answered
 * write changes it, so a later read reports the new value. A confirmation is made from a write and
 * a read that the same feed returned earlier, since it links them by request number.
 */
#pragma once

// Facts of exchanges as the tracker reports them, made up for the record's tests: register
// reads with chosen raw values, parameter writes, device information and their confirmations.

#include "exchange/exchange_facts.h"
#include "operations/register_table.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <vector>

class ExchangeFeed {
public:
    // Raw register values of rows 0 to 9 that the instrument answers with.
    std::array<std::uint16_t, 10> registers{2345, 5512, 1200, 377, 10, 20, 30, 100, 1, 0};
    int com = 1;
    QString device = QStringLiteral("/dev/pts/77");
    std::uint8_t station = 1;
    // Time between two requests. A reply ends 30 ms after its request, so with 50 ms the next
    // request starts 20 ms after that.
    std::chrono::milliseconds step{50};

    // `count` registers from register `start` with `function`; row k of the reply holds
    // register start + k, as the window shows it in box k.
    kt::exchange::Ended read(kt::exchange::Purpose purpose = kt::exchange::Purpose::Poll,
                             int count = 10, int start = 0, std::uint8_t function = 3) {
        auto request = next(purpose, kt::completeFrame(kt::frameBody(
                                         station, function, static_cast<std::uint16_t>(start),
                                         static_cast<std::uint16_t>(count))));
        kt::exchange::Ended ended = ok(request);
        std::vector<kt::exchange::RegisterReading> readings;
        // `start + count` must not exceed 10, as the array is indexed unchecked. Value and text
        // are derived from the row in the reply, not from the register's number.
        for (int row = 0; row < count; ++row) {
            const std::uint16_t raw = registers[static_cast<std::size_t>(start + row)];
            readings.push_back({row, raw, kt::registerValue(row, raw), kt::registerText(row, raw)});
        }
        // Only the length is realistic: five bytes plus two for each register, 25 for ten. The
        // content is filler, and the values travel in the payload.
        ended.received = QByteArray(5 + 2 * count, '\x01');
        ended.payload = readings;
        return ended;
    }

    kt::exchange::Ended noReply() {
        auto request =
            next(kt::exchange::Purpose::Poll, kt::completeFrame(kt::frameBody(station, 3, 0, 10)));
        kt::exchange::Ended ended = ok(request);
        ended.outcome = kt::exchange::Outcome::NoReply;
        ended.cause = kt::exchange::EndCause::ReplyWindow;
        return ended;
    }

    // `typedText` is the value box's text, the number's shortest text unless given.
    kt::exchange::Ended write(int parameter, double typed, std::uint16_t sent, bool answered = true,
                              const QString& typedText = {}) {
        // Parameter 0 lives in register 4, so parameters 0 to 5 fit the array that an answered
        // write updates.
        auto request = next(kt::exchange::Purpose::Write,
                            kt::completeFrame(kt::frameBody(
                                station, 6, static_cast<std::uint16_t>(4 + parameter), sent)));
        request.parameter = parameter;
        request.typed = typed;
        // Only a null text is replaced by the number's; an empty text that is not null is kept, so
        // a test can pass an empty box.
        request.typedText = typedText.isNull() ? QString::number(typed) : typedText;
        kt::exchange::Ended ended = ok(request);
        // Without an answer the registers keep their old values, so the next read shows the write
        // as not taken.
        if (!answered) {
            ended.outcome = kt::exchange::Outcome::NoReply;
        } else {
            registers[static_cast<std::size_t>(4 + parameter)] = sent;
        }
        return ended;
    }

    kt::exchange::Ended deviceInfo(const QString& text) {
        auto request = next(kt::exchange::Purpose::DeviceInfo,
                            kt::completeFrame(kt::frameBody(station, 3, 0x20, 8)));
        kt::exchange::Ended ended = ok(request);
        ended.payload = kt::exchange::DeviceInfoPayload{text};
        return ended;
    }

    kt::exchange::Confirmation confirm(const kt::exchange::Ended& write,
                                       const kt::exchange::Ended& read, bool confirmed = true) {
        kt::exchange::Confirmation confirmation;
        confirmation.writeId = write.request.id;
        confirmation.checkedById = read.request.id;
        confirmation.parameter = write.request.parameter;
        confirmation.row = 4 + write.request.parameter;
        confirmation.sent = write.request.secondField();
        // The value read back is made up from the one sent, not looked up in `read`, which gives
        // only its number. One more always differs, even for 65535, where the cast wraps to 0.
        confirmation.readBack =
            confirmed ? confirmation.sent : static_cast<std::uint16_t>(confirmation.sent + 1);
        confirmation.confirmed = confirmed;
        return confirmation;
    }

    // Public so that a test can move a whole session into the past before its first exchange.
    kt::exchange::WallClock::time_point now = kt::exchange::WallClock::now();

private:
    kt::exchange::Request next(kt::exchange::Purpose purpose, const kt::RequestFrame& frame) {
        kt::exchange::Request request;
        // Numbers start at 1 in each feed, so two feeds give out the same ones.
        request.id = nextId_++;
        request.sentAt = now;
        now += step;
        request.purpose = purpose;
        request.frame = frame;
        request.device = device;
        request.baud = 9600;
        request.comNumber = com;
        return request;
    }
    static kt::exchange::Ended ok(const kt::exchange::Request& request) {
        kt::exchange::Ended ended;
        ended.request = request;
        ended.endedAt = request.sentAt + std::chrono::milliseconds(30);
        ended.roundTripMs = 30.0;
        ended.outcome = kt::exchange::Outcome::Ok;
        return ended;
    }
    std::uint64_t nextId_ = 1;
};
