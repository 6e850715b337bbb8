#pragma once

#include <QByteArray>
#include <QString>

// Frames written and compared as hex text, "01 03 00 0A", as the tool and the sim log show them.

QByteArray fromHex(const char* hex);

QString toHex(const QByteArray& bytes);

// The bytes followed by their CRC-16/MODBUS, low byte first.
QByteArray withCrc(const QByteArray& body);

// The bytes without their last two, when those are the right CRC; otherwise a text that names
// the mismatch, so a comparison against the expected body fails with a readable message.
QString bodyIfCrcGood(const QByteArray& frame);

// The hex text with "??" wherever `pattern` has "??", to compare with the pattern itself.
QString maskedHex(const QString& hex, const QString& pattern);
