/*
 * Collects changes to texts, values, colours and the lamp, and passes them to the wrapped window
 * together. Each setter stores its change and starts the frame timer if it is idle; showNow(),
 * called by the timer or directly, empties the store into the window. The text getters look in the
 * store first, so a caller reads its own latest text before the window has it. Calls for the baud
 * and port lists bypass the store.
 */
#include "frame_batched_view.h"

#include <utility>

namespace kt {

FrameBatchedView::FrameBatchedView(FormView& window, QObject* parent)
    : QObject(parent), window_(window) {
    frameEnd_.setSingleShot(true);
    frameEnd_.setInterval(kFrame);
    connect(&frameEnd_, &QTimer::timeout, this, &FrameBatchedView::showNow);
}

QString FrameBatchedView::text(Field field) const {
    const auto waiting = texts_.find(field);
    return waiting != texts_.end() ? waiting->second : window_.text(field);
}

void FrameBatchedView::setText(Field field, const QString& text) {
    // A later text for the same field replaces the waiting one, so the window receives only the
    // last.
    texts_[field] = text;
    waitForFrameEnd();
}

QString FrameBatchedView::valueText(int row) const {
    const auto waiting = values_.find(row);
    return waiting != values_.end() ? waiting->second : window_.valueText(row);
}

void FrameBatchedView::setValueText(int row, const QString& text) {
    values_[row] = text;
    waitForFrameEnd();
}

void FrameBatchedView::setValueColourBlack(int row) {
    blackValues_.insert(row);
    waitForFrameEnd();
}

void FrameBatchedView::bringToFront(Lamp lamp) {
    lamp_ = lamp;
    waitForFrameEnd();
}

// The lists change only on the operator's own clicks: they go to the window at once.
void FrameBatchedView::setBaudEntries(const QStringList& entries) {
    window_.setBaudEntries(entries);
}

QStringList FrameBatchedView::baudEntries() const {
    return window_.baudEntries();
}

int FrameBatchedView::selectedBaudEntry() const {
    return window_.selectedBaudEntry();
}

void FrameBatchedView::selectBaudEntry(int position) {
    window_.selectBaudEntry(position);
}

QStringList FrameBatchedView::portEntries() const {
    return window_.portEntries();
}

int FrameBatchedView::selectedPortEntry() const {
    return window_.selectedPortEntry();
}

void FrameBatchedView::selectPortEntry(int position) {
    window_.selectPortEntry(position);
}

void FrameBatchedView::showNow() {
    // Stopped first, so that an early call leaves no needless timeout behind, and a change
    // arriving during the loops below can start a new frame.
    frameEnd_.stop();
    // Taken out before they are passed on: should a control's signal lead back here, the
    // loops do not run over changing maps.
    const auto black = std::exchange(blackValues_, {});
    const auto values = std::exchange(values_, {});
    const auto texts = std::exchange(texts_, {});
    const auto lamp = std::exchange(lamp_, std::nullopt);
    for (const int row : black) {
        window_.setValueColourBlack(row);
    }
    for (const auto& [row, text] : values) {
        window_.setValueText(row, text);
    }
    for (const auto& [field, text] : texts) {
        window_.setText(field, text);
    }
    if (lamp) {
        window_.bringToFront(*lamp);
    }
}

void FrameBatchedView::waitForFrameEnd() {
    // A running timer is not restarted: changes at 0 and 10 ms both show at about 16 ms.
    // Restarting would let a steady stream of changes postpone the display again and again.
    if (!frameEnd_.isActive()) {
        frameEnd_.start();
    }
}

} // namespace kt
