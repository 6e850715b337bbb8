#pragma once

#include "calibration/calibration_run.h"

#include <QWidget>

#include <array>
#include <map>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

namespace kt::record {
class CertificateFactsForm;
}

namespace kt::calibration {

// The part of the tab "校准" a certificate needs beside the measurement: each instrument's
// serial number ("仪表编号", one box per station, into which a barcode scanner types; its Enter
// moves to the next box), the reference station's, who performs the calibration, the run's
// customer, place, the item's condition and the room; and, entered once and remembered, the
// laboratory (name, address, authoriser, the interval of a reference's calibration), the
// decision rule and the chamber's non-uniformity and stability.
class CalibrationIdentity : public QWidget {
    Q_OBJECT

public:
    explicit CalibrationIdentity(QWidget* parent = nullptr);

    // One serial box per station, in this order; what was typed for a station stays.
    void showStations(const std::vector<int>& stations);
    std::map<int, QString> serials() const;
    QString referenceSerial() const;
    QString operatorName() const;
    Acceptance acceptance() const;
    ChamberFigures chamber() const;
    // The laboratory's remembered facts with this run's.
    CertificateDetails details() const;

    QLineEdit* serialBox(int station) const;
    QLineEdit* referenceSerialBox() const { return referenceSerial_; }
    QLineEdit* operatorBox() const;
    QComboBox* decisionBox() const { return decision_; }

signals:
    // What traceability rests on changed: the reference's serial number or the interval.
    void referenceChanged();

private:
    void remember() const;
    QWidget* figuresRow(std::array<QDoubleSpinBox*, kQuantityCount>& boxes);

    QFormLayout* serialForm_;
    std::map<int, QLineEdit*> serialBoxes_;
    std::map<int, QString> typedSerials_;
    QLineEdit* referenceSerial_;
    record::CertificateFactsForm* facts_;
    QSpinBox* interval_;
    QComboBox* decision_;
    std::array<QDoubleSpinBox*, kQuantityCount> nonUniformity_{};
    std::array<QDoubleSpinBox*, kQuantityCount> stability_{};
};

} // namespace kt::calibration
