#pragma once

#include "record/calibration_store.h"

#include <QDialog>

class QLineEdit;

namespace kt::record {

class CertificateFactsForm;

// The entered facts of a calibration, shown for correction before an amended certificate is
// issued: the instrument's serial number and the facts of CertificateFactsForm.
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
    CertificateFactsForm* facts_;
};

} // namespace kt::record
