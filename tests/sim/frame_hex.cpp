/*
 * Converts between frames and hex text, and adds or checks the CRC. The check recomputes the CRC
 * through withCrc, so building and checking share one byte order.
 */
#include "frame_hex.h"

#include "modbus/crc16.h"

#include <QStringList>

#include <span>

namespace {

// A view without a copy, valid while `bytes` lives unchanged.
std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace

QByteArray fromHex(const char* hex) {
    return QByteArray::fromHex(hex);
}

QString toHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QByteArray withCrc(const QByteArray& body) {
    const std::uint16_t crc = kt::crc16Value(asBytes(body));
    QByteArray frame = body;
    // A CRC of 0xCDC5 is sent as C5 CD.
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

QString bodyIfCrcGood(const QByteArray& frame) {
    if (frame.size() < 2) {
        return QStringLiteral("too short for a CRC: ") + toHex(frame);
    }
    const QByteArray body = frame.first(frame.size() - 2);
    if (withCrc(body) != frame) {
        return QStringLiteral("bad CRC: ") + toHex(frame);
    }
    return toHex(body);
}

QString maskedHex(const QString& hex, const QString& pattern) {
    QStringList masked = hex.split(' ', Qt::SkipEmptyParts);
    const QStringList wanted = pattern.split(' ', Qt::SkipEmptyParts);
    // Stopping at the shorter text leaves surplus or absent bytes visible, so a reply of the wrong
    // length still fails the comparison.
    for (qsizetype i = 0; i < masked.size() && i < wanted.size(); ++i) {
        if (wanted[i] == QLatin1String("??")) {
            masked[i] = QStringLiteral("??");
        }
    }
    return masked.join(' ');
}
