/*
 * Turns traffic entries and hourly counts into CSV text, and words the detail that goes with an
 * entry. csvLine() gathers an entry's fields in the order of csvHeader(), taking the bytes from
 * hexBytes() and the explanation from detail(), and leaves joining them to csvRow(). Header names
 * and outcome tokens stay untranslated, while detail() and lineLostWords() follow the window's
 * language. The functions keep no state between calls.
 */
#include "traffic_csv.h"

#include "exchange/outcome_text.h"
#include "exchange/reply_check.h"
#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

namespace kt::traffic {

namespace {

// Has to equal the context written in each QT_TRANSLATE_NOOP below: the lookup goes by context and
// source text, and a mismatch shows the source text untranslated.
constexpr char kContext[] = "kt::traffic";

QString translated(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

QString hexByte(std::uint8_t byte) {
    const QChar digits[] = {QLatin1Char(kHexDigits[byte >> 4]),
                            QLatin1Char(kHexDigits[byte & 0x0F])};
    return QString(digits, 2);
}

QString hexOf(const std::uint8_t* bytes, qsizetype count) {
    // Two digits per byte and a blank between bytes: 2 bytes take 5 characters. The string starts
    // as all blanks, so the loop writes only the digits and steps over every third place. Zero
    // bytes are handled apart, as the formula would give -1.
    QString text(count > 0 ? count * 3 - 1 : 0, u' ');
    QChar* out = text.data();
    for (qsizetype index = 0; index < count; ++index, out += 3) {
        out[0] = QLatin1Char(kHexDigits[bytes[index] >> 4]);
        out[1] = QLatin1Char(kHexDigits[bytes[index] & 0x0F]);
    }
    return text;
}

// Rebuilds from a logged entry the purpose and frame that expectedReply() is given to work out the
// reply's length.
exchange::Request requestOf(const Entry& entry) {
    exchange::Request request;
    request.purpose = entry.purpose;
    request.frame = entry.frame;
    return request;
}

} // namespace

QString csvHeader() {
    return QStringLiteral(
        "time,port,baud,station,purpose,request,reply,outcome,detail,round_trip_ms\r\n");
}

QString hexBytes(const QByteArray& bytes) {
    return hexOf(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
}

QString hexBytes(const RequestFrame& frame) {
    return hexOf(frame.data(), static_cast<qsizetype>(frame.size()));
}

// Collects the parts that apply, what was asked first, then what came back, then why the wait
// ended, and joins them with a translated separator. An entry with nothing to add gives an empty
// string.
QString detail(const Entry& entry) {
    if (entry.lineLost) {
        return lineLostWords();
    }
    QStringList parts;
    // A negative parameter means there is none to name, so the part is left out; the target
    // address below is treated alike.
    if (entry.purpose == exchange::Purpose::Write && entry.parameter >= 0) {
        const int row = protocol::kFirstParameterRow + entry.parameter;
        parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "写入 %1 = %2（寄存器值 %3）"))
                     .arg(registerLabel(row).simplified(),
                          QString::number(entry.typed) + registerUnit(row),
                          QString::number(entry.sentValue()));
    }
    if (entry.purpose == exchange::Purpose::AddressChange && entry.targetAddress >= 0) {
        parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "新地址 %1")).arg(entry.targetAddress);
    }
    const auto* received = reinterpret_cast<const std::uint8_t*>(entry.received.constData());
    const std::size_t expected = exchange::expectedReply(requestOf(entry)).length;
    switch (entry.outcome) {
    case exchange::Outcome::Ok:
        if (entry.purpose == exchange::Purpose::AddressRead && !entry.received.isEmpty()) {
            parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "应答地址 %1")).arg(received[0]);
        }
        break;
    case exchange::Outcome::Exception:
        // Trimmed because an exception code without a name would leave a blank at the end.
        parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "异常码 %1 %2"))
                     .arg(hexByte(entry.exceptionCode),
                          exchange::exceptionName(entry.exceptionCode))
                     .trimmed();
        break;
    case exchange::Outcome::WrongStation:
        parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "应答来自站 %1")).arg(received[0]);
        break;
    case exchange::Outcome::WrongFunction:
        parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "应答功能码 %1"))
                     .arg(hexByte(received[1]));
        break;
    // Both outcomes are explained by length: the bytes received against the length a proper reply
    // to this request would have.
    case exchange::Outcome::CrcError:
    case exchange::Outcome::Short:
        parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "收到 %1 字节，应答应为 %2 字节"))
                     .arg(entry.received.size())
                     .arg(expected);
        break;
    case exchange::Outcome::NoReply:
        break;
    }
    if (entry.outcome != exchange::Outcome::Ok) {
        // Being superseded is told only when no byte came; an expired reply window is told even
        // beside a partial reply.
        if (entry.cause == exchange::EndCause::Superseded && entry.received.isEmpty()) {
            parts << translated(
                QT_TRANSLATE_NOOP("kt::traffic", "未等到应答：已发出下一个请求或关闭串口"));
        } else if (entry.cause == exchange::EndCause::ReplyWindow) {
            parts << translated(QT_TRANSLATE_NOOP("kt::traffic", "应答时限已过"));
        }
    }
    return parts.join(translated(QT_TRANSLATE_NOOP("kt::traffic", "；")));
}

QString lineLostWords() {
    return translated(QT_TRANSLATE_NOOP("kt::traffic", "线路中断"));
}

QString csvLine(const Entry& entry, int utcOffsetSeconds) {
    if (entry.lineLost) {
        // Ten fields as in the header, with the unused ones left empty, so that the columns after
        // them keep their places.
        return csvRow({isoTime(entry.sentAtMs, utcOffsetSeconds), entry.device,
                       QString::number(entry.baud), QString(), QString(), QString(), QString(),
                       QStringLiteral("line-lost"), lineLostWords(), QString()});
    }
    // QString::number() ignores the locale, so the round trip has a point as its decimal sign and
    // one decimal: 12.34 becomes 12.3.
    const QStringList fields{
        isoTime(entry.sentAtMs, utcOffsetSeconds),
        entry.device,
        QString::number(entry.baud),
        QString::number(entry.station()),
        exchange::purposeToken(entry.purpose),
        hexBytes(entry.frame),
        hexBytes(entry.received),
        exchange::outcomeToken(entry.outcome),
        detail(entry),
        QString::number(static_cast<double>(entry.roundTripMs), 'f', 1),
    };
    return csvRow(fields);
}

QString hourCountsCsv(const std::deque<HourCounts>& hours) {
    QStringList header{QStringLiteral("hour_start"), QStringLiteral("reads")};
    // Header and rows both walk kOutcomes, which keeps each count under its own token. Without
    // hours the result is the header line alone.
    for (const exchange::Outcome outcome : kOutcomes) {
        header << exchange::outcomeToken(outcome);
    }
    QString text = header.join(u',') + QStringLiteral("\r\n");
    LocalOffsets offsets;
    for (const HourCounts& hour : hours) {
        // The offset is looked up for each hour's own start, not once for the whole session.
        QStringList fields{isoTime(hour.fromMs, offsets.at(hour.fromMs)),
                           QString::number(hour.reads)};
        for (const exchange::Outcome outcome : kOutcomes) {
            fields << QString::number(hour.count(outcome));
        }
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace kt::traffic
