#pragma once

#include "controller/form_view.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <map>
#include <optional>
#include <set>

namespace kt {

// Holds back what the controller shows until a reply has been handled or a screen frame has
// passed, and then passes on only what differs from the window.
//
// A read changes the window twice in quick succession: the request empties the receive text,
// brings the yellow lamp to the front and counts the attempt; the reply, often within a
// millisecond, fills the boxes and brings the green lamp back. A state that lasts less than a
// frame never reaches the eye, yet it would be laid out, painted, sent to the X server and
// announced to a screen reader. Held back, a read usually changes only the two counters.
//
// The controller reads back what it last set, so nothing it decides depends on the frame.
class FrameBatchedView : public QObject, public FormView {
    Q_OBJECT

public:
    // A frame of a 60 Hz screen.
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit FrameBatchedView(FormView& window, QObject* parent = nullptr);

    QString text(Field field) const override;
    void setText(Field field, const QString& text) override;
    QString valueText(int row) const override;
    void setValueText(int row, const QString& text) override;
    void setValueColourBlack(int row) override;
    void bringToFront(Lamp lamp) override;
    // Shows what waits now instead of at the end of the frame: when a reply has been handled,
    // and before a message box covers the window, so that the box stands in front of what led
    // to it.
    void showNow() override;
    void setBaudEntries(const QStringList& entries) override;
    QStringList baudEntries() const override;
    int selectedBaudEntry() const override;
    void selectBaudEntry(int position) override;
    QStringList portEntries() const override;
    int selectedPortEntry() const override;
    void selectPortEntry(int position) override;

    // The operator has typed in the value box of `row`: a text held back for it would
    // overwrite what was typed, and is let go.
    void forgetHeldValue(int row) { values_.erase(row); }

private:
    void waitForFrameEnd();

    FormView& window_;
    std::map<Field, QString> texts_;
    std::map<int, QString> values_;
    std::set<int> blackValues_;
    std::optional<Lamp> lamp_;
    QTimer frameEnd_;
};

} // namespace kt
