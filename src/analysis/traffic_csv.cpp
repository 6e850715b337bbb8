#include "traffic_csv.h"

#include "exchange/outcome_text.h"
#include "exchange/reply_check.h"
#include "operations/register_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <cstdlib>

namespace kt::traffic {

namespace {

constexpr char kContext[] = "kt::traffic";
constexpr int kParameterFirstRow = 4;

QString tr(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

QString hexByte(std::uint8_t byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString hexOf(const std::uint8_t* bytes, qsizetype count) {
    QString text;
    text.reserve(count * 3);
    for (qsizetype index = 0; index < count; ++index) {
        if (index > 0) {
            text += u' ';
        }
        text += hexByte(bytes[index]);
    }
    return text;
}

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

QString csvField(const QString& text) {
    const bool quoted =
        text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quoted) {
        return text;
    }
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString isoTime(std::int64_t msSinceEpoch, int utcOffsetSeconds) {
    const QDateTime shifted = QDateTime::fromMSecsSinceEpoch(
        msSinceEpoch + std::int64_t{utcOffsetSeconds} * 1000, QTimeZone::utc());
    const int minutes = std::abs(utcOffsetSeconds) / 60;
    return shifted.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           (utcOffsetSeconds < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int localUtcOffset(std::int64_t msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).offsetFromUtc();
}

QString hexBytes(const QByteArray& bytes) {
    return hexOf(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
}

QString hexBytes(const RequestFrame& frame) {
    return hexOf(frame.data(), static_cast<qsizetype>(frame.size()));
}

QString detail(const Entry& entry) {
    QStringList parts;
    if (entry.purpose == exchange::Purpose::Write && entry.parameter >= 0) {
        const int row = kParameterFirstRow + entry.parameter;
        parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "写入 %1 = %2（寄存器值 %3）"))
                     .arg(registerLabel(row).simplified(),
                          QString::number(entry.typed) + registerUnit(row),
                          QString::number(entry.sentValue()));
    }
    if (entry.purpose == exchange::Purpose::AddressChange && entry.targetAddress >= 0) {
        parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "新地址 %1")).arg(entry.targetAddress);
    }
    const auto* received = reinterpret_cast<const std::uint8_t*>(entry.received.constData());
    const std::size_t expected = exchange::expectedReply(requestOf(entry)).length;
    switch (entry.outcome) {
    case exchange::Outcome::Ok:
        if (entry.purpose == exchange::Purpose::AddressRead && !entry.received.isEmpty()) {
            parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "应答地址 %1")).arg(received[0]);
        }
        break;
    case exchange::Outcome::Exception:
        parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "异常码 %1 %2"))
                     .arg(hexByte(entry.exceptionCode),
                          exchange::exceptionName(entry.exceptionCode))
                     .trimmed();
        break;
    case exchange::Outcome::WrongStation:
        parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "应答来自站 %1")).arg(received[0]);
        break;
    case exchange::Outcome::WrongFunction:
        parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "应答功能码 %1")).arg(hexByte(received[1]));
        break;
    case exchange::Outcome::CrcError:
    case exchange::Outcome::Short:
        parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "收到 %1 字节，应答应为 %2 字节"))
                     .arg(entry.received.size())
                     .arg(expected);
        break;
    case exchange::Outcome::NoReply:
        break;
    }
    if (entry.outcome != exchange::Outcome::Ok) {
        if (entry.cause == exchange::EndCause::Superseded && entry.received.isEmpty()) {
            parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "未等到应答：已发出下一个请求或关闭串口"));
        } else if (entry.cause == exchange::EndCause::ReplyWindow) {
            parts << tr(QT_TRANSLATE_NOOP("kt::traffic", "应答时限已过"));
        }
    }
    return parts.join(QStringLiteral("；"));
}

QString csvLine(const Entry& entry, int utcOffsetSeconds) {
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
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields) {
        quoted << csvField(field);
    }
    const QString line = quoted.join(u',');
    return line + QStringLiteral("\r\n");
}

} // namespace kt::traffic
