#pragma once

#include <QString>
#include <QStringList>

namespace kt {

// The window's text boxes and labels that the controller reads and writes.
enum class Field {
    StationID,  // txtStationID
    FunID,      // txtFunID
    StartID,    // txtStartID
    DataLength, // txtDataLength
    SetID0,     // txtSetID(0)
    SetID1,     // txtSetID(1)
    TimerSet,   // txtTimerSet
    Type,       // TXTtype
    Command,    // txtCommand
    State,      // txtState
    Counter,    // lblCounter
    ErrCounter, // lblErrCounter
};

// The three stacked images of the connection indicator.
enum class Lamp {
    Connected,    // imgConnected, green
    Yellow,       // ImgYellow
    NotConnected, // imgNotConnected, red
};

// What the controller sees of the window: texts by control, the register boxes by index,
// the indicator, and the two selection lists.
class FormView {
public:
    virtual ~FormView() = default;

    virtual QString text(Field field) const = 0;
    virtual void setText(Field field, const QString& text) = 0;

    virtual QString valueText(int row) const = 0;
    virtual void setValueText(int row, const QString& text) = 0;
    virtual void setValueColourBlack(int row) = 0;

    virtual void bringToFront(Lamp lamp) = 0;

    // What the controller has set forms a whole now (a reply has been handled): a window that
    // holds changes back shows them without waiting.
    virtual void showNow() = 0;

    // Combo2, the baud-rate list.
    virtual void setBaudEntries(const QStringList& entries) = 0;
    virtual QStringList baudEntries() const = 0;
    virtual int selectedBaudEntry() const = 0;
    virtual void selectBaudEntry(int position) = 0;

    // Combo1, the port list.
    virtual QStringList portEntries() const = 0;
    virtual int selectedPortEntry() const = 0;
    virtual void selectPortEntry(int position) = 0;
};

} // namespace kt
