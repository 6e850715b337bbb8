// Cyclic polling: start, stop and the tick of the polling timer.
#include "controller/frm_main.h"
#include "core/messages.h"
#include "core/number_rules.h"
#include "operations/polling_limits.h"

#include <algorithm>

namespace kt {

void FrmMain::cmdOneMClick() {
    handleUnlessHeld([this] {
        view_.setText(Field::Counter, QStringLiteral("1"));
        view_.setText(Field::ErrCounter, QStringLiteral("1"));
        RecvCount = 1;

        const auto interval = rules::numericValue(view_.text(Field::TimerSet));
        if (!interval) {
            tell(messages::kIntervalNotNumeric);
            return;
        }
        const double whole = rules::floorOf(*interval);
        if (whole < polling::kShortestInterval || whole > polling::kLongestInterval) {
            tell(messages::kIntervalRange);
            return;
        }
        PollEnabled = true;
        timer2_.setInterval(static_cast<int>(rules::nearestEven(*interval)));
        timer2_.start();
    });
}

void FrmMain::cmdStopOnceClick() {
    handle([this] {
        timer2_.stop();
        // A tick that waited for the line is not sent after the stop.
        dropWaitingTick();
    });
}

void FrmMain::timer2Tick() {
    // A tick that comes while a message box is open is dropped, so boxes never pile up. One
    // that comes while an operator's command waits for the line, or for its reply, waits too;
    // one that comes right after a reply waits for the silence between frames.
    handle([this] {
        if (operatorExchangeInFlight() || !waiting_.empty() || !lineSilent()) {
            if (!tickWaiting_) {
                waiting_.emplace_back();
                tickWaiting_ = true;
            }
            runAfterSilence();
            return;
        }
        pollingTick();
    });
}

void FrmMain::pollingTick() {
    if (!rules::isNumeric(view_.text(Field::DataLength))) {
        view_.setText(Field::DataLength, QStringLiteral("1"));
    }
    if (rules::floorOfText(view_.text(Field::Counter)).value_or(0) >
        polling::kHighestAttemptCount) {
        // The receive count restarts with the attempt count; were it left ahead, the skip
        // rule would hold every read back until the attempts had caught up again.
        view_.setText(Field::Counter, QStringLiteral("0"));
        view_.setText(Field::ErrCounter, QStringLiteral("0"));
        RecvCount = 0;
    }
    if (PollEnabled) {
        singleRead(exchange::Purpose::Poll);
    }
}

void FrmMain::dropWaitingTick() {
    if (tickWaiting_) {
        waiting_.erase(std::find_if(waiting_.begin(), waiting_.end(),
                                    [](const std::function<void()>& work) { return !work; }));
        tickWaiting_ = false;
    }
}

} // namespace kt
