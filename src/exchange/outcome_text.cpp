/*
 * Gives purposes and outcomes two kinds of text: fixed tokens for files and translated words for
 * the window. Purposes take both from the table behind purposeFacts, while outcomes and exception
 * codes have their switches here. outcomeDescription joins the outcome's words with an exception's
 * code and name for display.
 */
#include "outcome_text.h"

#include "exchange/purposes.h"

#include <QCoreApplication>

namespace kt::exchange {

namespace {

// Must equal the context written out in each QT_TRANSLATE_NOOP below. That macro only marks the
// text for extraction; with another context the lookup would find no translation and return the
// Chinese source text.
constexpr char kContext[] = "kt::exchange";

QString translated(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

} // namespace

QString purposeToken(Purpose purpose) {
    return QString::fromLatin1(purposeFacts(purpose).token);
}

// Files keep these words, so changing one makes outcomeOfToken reject what was written before. A
// value outside the enumeration gives an empty string.
QString outcomeToken(Outcome outcome) {
    switch (outcome) {
    case Outcome::Ok:
        return QStringLiteral("ok");
    case Outcome::CrcError:
        return QStringLiteral("crc-error");
    case Outcome::WrongStation:
        return QStringLiteral("wrong-station");
    case Outcome::WrongFunction:
        return QStringLiteral("wrong-function");
    case Outcome::Exception:
        return QStringLiteral("exception");
    case Outcome::Short:
        return QStringLiteral("short");
    case Outcome::NoReply:
        return QStringLiteral("no-reply");
    }
    return {};
}

// Searches by way of outcomeToken, so the two directions cannot disagree. The match is exact: "ok"
// is found, "OK" is not. An outcome left out of kOutcomes could be written but not read back.
std::optional<Outcome> outcomeOfToken(const QString& token) {
    for (const Outcome outcome : kOutcomes) {
        if (outcomeToken(outcome) == token) {
            return outcome;
        }
    }
    return std::nullopt;
}

// The table holds source text, translated at each call, so the result follows the translator
// installed at that time.
QString purposeWords(Purpose purpose) {
    return translated(purposeFacts(purpose).words);
}

QString outcomeWords(Outcome outcome) {
    switch (outcome) {
    case Outcome::Ok:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "正常"));
    case Outcome::CrcError:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "CRC错误"));
    case Outcome::WrongStation:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "地址不符"));
    case Outcome::WrongFunction:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "功能码不符"));
    case Outcome::Exception:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "异常应答"));
    case Outcome::Short:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "应答不完整"));
    case Outcome::NoReply:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "无应答"));
    }
    return {};
}

// Codes between the named ones, such as 07 and 09, fall to the empty default, which
// outcomeDescription takes as a sign to show the number alone.
QString exceptionName(std::uint8_t code) {
    switch (code) {
    case 0x01:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "非法功能"));
    case 0x02:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "非法数据地址"));
    case 0x03:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "非法数据值"));
    case 0x04:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "从站设备故障"));
    case 0x05:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "确认"));
    case 0x06:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "从站设备忙"));
    case 0x08:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "存储奇偶性差错"));
    case 0x0A:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "网关路径不可用"));
    case 0x0B:
        return translated(QT_TRANSLATE_NOOP("kt::exchange", "网关目标设备响应失败"));
    default:
        return {};
    }
}

QString outcomeDescription(const Ended& ended) {
    QString words = outcomeWords(ended.outcome);
    if (ended.outcome == Outcome::Exception && ended.exceptionCode) {
        // Two hexadecimal digits, padded with a zero: code 11 becomes "0b", then "0B". Only this
        // piece is put in upper case. Code 07, having no name, ends the text as "异常应答 07".
        words += QStringLiteral(" %1").arg(*ended.exceptionCode, 2, 16, QLatin1Char('0')).toUpper();
        const QString name = exceptionName(*ended.exceptionCode);
        if (!name.isEmpty()) {
            words += u' ' + name;
        }
    }
    return words;
}

} // namespace kt::exchange
