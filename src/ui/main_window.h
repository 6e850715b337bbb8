#pragma once

#include "controller/form_view.h"
#include "modbus/instrument_protocol.h"

#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kt {

class SelectionList;

// The window frmMain: every control with its design name as objectName, in its place.
class MainWindow : public QWidget, public FormView {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Places the window at the centre of its screen.
    void centreOnScreen();

    QString text(Field field) const override;
    void setText(Field field, const QString& text) override;
    QString valueText(int row) const override;
    void setValueText(int row, const QString& text) override;
    void setValueColourBlack(int row) override;
    void bringToFront(Lamp lamp) override;
    // Holds nothing back: every change is on the screen at the next repaint.
    void showNow() override {}
    void setBaudEntries(const QStringList& entries) override;
    QStringList baudEntries() const override;
    int selectedBaudEntry() const override;
    void selectBaudEntry(int position) override;
    QStringList portEntries() const override;
    int selectedPortEntry() const override;
    void selectPortEntry(int position) override;

    // The lamp now in front (the image seen).
    Lamp frontLamp() const;

    SelectionList* portList() const { return combo1_; }
    SelectionList* baudList() const { return combo2_; }
    QPushButton* button(const QString& objectName) const;

    // Asked before the window closes: false keeps it open.
    void setCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

signals:
    // The operator typed in the value box of `row`, or pressed Escape in it.
    void valueEdited(int row);
    void valueEditCancelled(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A control's place in its frame, in 1/1440 inch.
    struct Twips {
        int x;
        int y;
        int w;
        int h;
    };

    // What shows a field's text: one of the three.
    struct FieldControl {
        QLineEdit* line = nullptr;
        QPlainTextEdit* multiLine = nullptr;
        QLabel* label = nullptr;
    };

    void buildSerialFrame();
    void buildModbusFrame();
    void buildAddressFrame();
    void buildDataFrame();
    void buildIndicator(QWidget* panel);
    void drawFramesClassic();
    void setTabOrderByNumbers();

    // One factory per kind of control; each takes the control's tab number.
    QPushButton* addButton(QWidget* frame, const QString& name, const QString& caption,
                           const Twips& at, int tab);
    QLineEdit* addTextBox(QWidget* frame, const QString& name, const QString& text, const Twips& at,
                          int tab, bool centred = false);

    FieldControl control(Field field) const;

    std::array<QLineEdit*, protocol::kRegisterCount> txtValue_{};
    std::array<QLabel*, 3> lamps_{};
    QLineEdit* txtStationID_ = nullptr;
    QLineEdit* txtFunID_ = nullptr;
    QLineEdit* txtStartID_ = nullptr;
    QLineEdit* txtDataLength_ = nullptr;
    std::array<QLineEdit*, 2> txtSetID_{};
    QLineEdit* txtTimerSet_ = nullptr;
    QLineEdit* txtType_ = nullptr;
    QPlainTextEdit* txtCommand_ = nullptr;
    QPlainTextEdit* txtState_ = nullptr;
    QLabel* lblCounter_ = nullptr;
    QLabel* lblErrCounter_ = nullptr;
    SelectionList* combo1_ = nullptr;
    SelectionList* combo2_ = nullptr;
    std::vector<std::pair<int, QWidget*>> tabNumbers_;
    std::function<bool()> mayClose_;
};

} // namespace kt
