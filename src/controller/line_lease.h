#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace kt {

class CommControl;

// Who has borrowed the line from the main window.
enum class LineHolder { None, Finder, Calibration };

// Lends the main window's open line to one view beside it at a time (the finder or the
// calibration). While it is lent, the main window takes nothing that arrives for a reply and
// refuses its commands with lentMessage(); a second borrower is refused with a text that names
// the holder. Giving it back restores the receive set-up and the baud rate the line had when it
// was lent, whatever the holder changed.
class LineLease : public QObject {
    Q_OBJECT

public:
    // `polling`: whether the main window's polling sends reads now; `operatorBusy`: whether an
    // operator's command waits for its reply or for the line.
    LineLease(CommControl& comm, std::function<bool()> polling, std::function<bool()> operatorBusy,
              QObject* parent = nullptr);

    // Lends the line to `holder`; empty when lent, otherwise why not, in the window's language.
    QString take(LineHolder holder);
    // The holder gives the line back (another holder's call changes nothing).
    void giveBack(LineHolder holder);
    LineHolder holder() const { return holder_; }
    bool held() const { return holder_ != LineHolder::None; }
    // The message of a main window's command refused while the line is lent: a source text of
    // core/messages.h, saying to whom. Null while it is not lent.
    const char* lentMessage() const;
    // Asks the holder to end its work and give the line back (the window that shows it closes).
    void recall();

signals:
    void recalled(kt::LineHolder holder);

private:
    CommControl& comm_;
    std::function<bool()> polling_;
    std::function<bool()> operatorBusy_;
    LineHolder holder_ = LineHolder::None;
    QString lentSettings_;
    int lentThreshold_ = 0;
    int lentInputLen_ = 0;
};

} // namespace kt
