#pragma once

#include "program_on_line.h"

#include <QPushButton>
#include <QTest>

// The program on a line for the tests, with buttons clicked by Qt Test's mouse. Without an
// instrument, COM1 names a device that does not exist, so the port stays closed.
class ToolOnPty : public ProgramOnLine {
public:
    explicit ToolOnPty(bool withInstrument = true)
        : ProgramOnLine(withInstrument ? std::make_unique<PtyPair>() : nullptr,
                        QStringLiteral("/dev/kt4400r-no-such-port")) {}
    // COM1 at `device`: the virtual instrument's link, or a path the test prepared.
    explicit ToolOnPty(const QString& device) : ProgramOnLine(device) {}

    void click(const QString& button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    // Runs the event loop until the silence between frames has passed since the last byte the
    // tool received: a request made now goes out at once.
    void waitForSilence() {
        QTRY_VERIFY_WITH_TIMEOUT(comm().silenceLeft() <= std::chrono::microseconds::zero(), 1000);
    }
};
