#pragma once

#include "calibration/calibration_run.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace kt {

class LineAccess;

namespace record {
class RecordStore;
}

namespace calibration {

class CalibrationIdentity;
class Calibrator;

// The tab "校准": the instruments (the main window's station, typed stations or the finder's
// finds), the reference (typed values or a reference station), the reference standard and the
// tolerances (remembered), the settling window; while it runs the stage, each reading's
// settling against its limits, the comparisons as found, the proposed corrections for the
// operator to confirm, and the comparisons as left. The ended run goes into the record, and its
// certificates into a folder. It holds the line as the finder does.
class CalibrationView : public QWidget {
    Q_OBJECT

public:
    // Where the tab takes its instruments from besides what is typed.
    struct Stations {
        std::function<QString()> mainWindow;     // the main window's station box
        std::function<std::vector<int>()> found; // the finder's finds
    };

    CalibrationView(Calibrator& calibrator, LineAccess& mainWindow, record::RecordStore& store,
                    Stations stations, QWidget* parent = nullptr);

    // The results table's columns. Each instrument has a row of its own above its four
    // readings' rows.
    enum Column {
        kReading,
        kSpread,
        kSlope,
        kReference,
        kFound,
        kFoundError,
        kFoundU,
        kCorrection,
        kLeft,
        kLeftError,
        kLeftU,
        kColumns
    };

    // The controls' actions, for the buttons and for tests.
    void startCalibration();
    void stopCalibration();
    void takeFoundStations();
    // "写入修正值" (true) or "不写入" (false) for the proposed corrections.
    void confirmCorrections(bool write);
    // The ended run's certificates into `folder`; false (said in the status line) when not.
    bool writeCertificates(const QString& folder);

    QString statusText() const;
    // What the tab says of the reference standard: "标准器已过有效期", or nothing.
    QString standardText() const;
    // What the tab says before the run of the traceability of its results: each gap, or the
    // reference's own calibration.
    QString traceabilityText() const;
    // The standard as a file of key = value lines, saved from the boxes and loaded into them;
    // false (said in the status line) when it cannot be.
    bool saveStandard(const QString& path);
    bool loadStandard(const QString& path);
    CalibrationIdentity& identity() const { return *identity_; }
    QDoubleSpinBox* standardUncertaintyBox(Quantity quantity) const {
        return standardU_[static_cast<std::size_t>(quantity)];
    }
    // The form's boxes by what they hold, for tests and the screenshot.
    QLineEdit* stationsBox() const { return instruments_; }
    QLineEdit* standardNameBox() const { return standardName_; }
    QDateEdit* standardDueBox() const { return standardDue_; }
    QRadioButton* referenceStationChoice() const { return stationReference_; }
    QLineEdit* referenceValueBox(Quantity quantity) const {
        return referenceValues_[static_cast<std::size_t>(quantity)];
    }
    QSpinBox* referenceStationBox() const { return referenceStation_; }
    QDoubleSpinBox* toleranceBox(Quantity quantity) const {
        return tolerances_[static_cast<std::size_t>(quantity)];
    }
    QSpinBox* settleBox() const { return settle_; }
    QTableWidget* table() const { return table_; }
    // The report numbers the record gave the last run, in its instruments' order.
    const std::vector<QString>& reportNumbers() const { return reportNumbers_; }
    // The last ended run, as recorded (with its standard and operator).
    const CalibrationRun& lastRun() const { return lastRun_; }

signals:
    // A run was stored in the record.
    void recorded();

private:
    void buildForm();
    void restoreSettings();
    void rememberSettings() const;
    ReferenceStandard standard() const;
    void showStandardState();
    void showStations();
    // The reference as the form gives it, with the reference station's own calibration looked
    // up in the record.
    Reference reference() const;
    void startRows();
    void showRun();
    void showColumns();
    // The proposals that would change a correction become ticked boxes the operator may untick.
    void offerProposals();
    QTableWidgetItem* item(std::size_t instrument, Quantity quantity, Column column) const;
    void ended(int end);
    void keepRun();
    void chooseFolder();
    void setRunning(bool running);
    void say(const QString& text);

    Calibrator& calibrator_;
    QComboBox* adjust_ = nullptr;
    // The form: frozen while a run goes on.
    QWidget* form_ = nullptr;
    ReferenceStandard runStandard_;
    LineAccess& mainWindow_;
    record::RecordStore& store_;
    Stations stations_;
    std::vector<int> shown_; // the stations of the table's rows, four rows each
    std::vector<QString> reportNumbers_;
    CalibrationRun lastRun_;
    // What the tab says of the run that ended, before what the record made of it.
    QString endedText_;
    bool haveRun_ = false;
    // The calibrator's run is the one started last (not the one before it, while it starts).
    bool presentRun_ = false;

    QLineEdit* instruments_;
    QRadioButton* typedReference_;
    QRadioButton* stationReference_;
    // Empty until typed (never a 0 the operator did not type), and remembered.
    std::array<QLineEdit*, kQuantityCount> referenceValues_{};
    QSpinBox* referenceStation_;
    QLineEdit* standardName_;
    QLineEdit* standardSerial_;
    QLineEdit* standardCertificate_;
    QDateEdit* standardDue_;
    QLabel* standardState_;
    std::array<QDoubleSpinBox*, kQuantityCount> standardU_{};
    QDoubleSpinBox* coverage_;
    QLabel* traceability_;
    CalibrationIdentity* identity_;
    std::array<QDoubleSpinBox*, kQuantityCount> tolerances_{};
    QSpinBox* settle_;
    QPushButton* start_;
    QPushButton* stop_;
    QPushButton* write_;
    QPushButton* skip_;
    QPushButton* certificates_;
    QLabel* stage_;
    QLabel* status_;
    QTableWidget* table_;
};

} // namespace calibration
} // namespace kt
