#pragma once

#include "record/calibration_store.h"

#include <QDialog>

class QLineEdit;

namespace kt::record {

// The entered facts of a calibration, shown for correction before an amended certificate is
// issued: the instrument's serial number, the performer, the customer, the place, the item's
// condition, the room, the laboratory and the authoriser.
class AmendmentDialog : public QDialog {
    Q_OBJECT

public:
    explicit AmendmentDialog(const CalibrationRecord& record, QWidget* parent = nullptr);

    QString serialNumber() const;
    QString operatorName() const;
    calibration::CertificateDetails details() const;

private:
    calibration::CertificateDetails original_;
    QLineEdit* serial_;
    QLineEdit* operator_;
    QLineEdit* customer_;
    QLineEdit* place_;
    QLineEdit* condition_;
    QLineEdit* room_;
    QLineEdit* laboratoryName_;
    QLineEdit* laboratoryAddress_;
    QLineEdit* authoriser_;
};

} // namespace kt::record
