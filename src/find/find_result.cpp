/*
 * Turns a search's answers and endings into translated text for the operator. The Chinese literals
 * are also the translation keys, so changing one detaches its existing translations.
 */
#include "find_result.h"

#include "exchange/outcome_text.h"

#include <QCoreApplication>

namespace kt::find {

QString answerText(const Found& found) {
    switch (found.answer) {
    case Answer::Reply:
        return QCoreApplication::translate("kt::find", "正常应答");
    case Answer::Exception: {
        // An Ended with just the outcome and code filled in borrows the exchanges' own wording for
        // exceptions.
        exchange::Ended ended;
        ended.outcome = exchange::Outcome::Exception;
        ended.exceptionCode = found.exceptionCode;
        return exchange::outcomeDescription(ended);
    }
    case Answer::WrongSettings:
        return QCoreApplication::translate("kt::find", "设置可能不对?");
    case Answer::SeveralAtOnce:
        return QCoreApplication::translate("kt::find", "多台仪表同时应答");
    }
    return {};
}

QString endText(FindEnd end) {
    switch (end) {
    case FindEnd::Completed:
        return QCoreApplication::translate("kt::find", "查找完毕");
    case FindEnd::Stopped:
        return QCoreApplication::translate("kt::find", "已停止");
    case FindEnd::FirstFound:
        return QCoreApplication::translate("kt::find", "已找到设备，停止查找");
    case FindEnd::PortClosed:
        return QCoreApplication::translate("kt::find", "串口已关闭，查找中止");
    case FindEnd::LineLost:
        return QCoreApplication::translate("kt::find", "串口断开（适配器已拔出？），查找中止");
    case FindEnd::NotOpen:
        return QCoreApplication::translate("kt::find", "串口未打开");
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new ending lacks its text.
    return {};
}

} // namespace kt::find
