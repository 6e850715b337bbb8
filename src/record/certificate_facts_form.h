#pragma once

#include "calibration/calibration_run.h"

#include <QWidget>

class QFormLayout;
class QLineEdit;

namespace kt::record {

// The facts a certificate states as they were entered, one box each: who performed the
// calibration, the customer, the place, the item's condition when received, the room, and the
// laboratory's name, address and authoriser. The calibration tab enters them before a run; the
// record tab corrects them for an amended certificate.
class CertificateFactsForm : public QWidget {
    Q_OBJECT

public:
    explicit CertificateFactsForm(QWidget* parent = nullptr);

    void setFacts(const QString& operatorName, const calibration::CertificateDetails& details);
    QString operatorName() const;
    // `base` with the boxes' facts in place of its own.
    calibration::CertificateDetails details(calibration::CertificateDetails base = {}) const;
    QLineEdit* operatorBox() const { return operator_; }
    // The form's layout, for rows of its own below these.
    QFormLayout* form() const { return form_; }

signals:
    // The laboratory's name, address or authoriser was edited.
    void laboratoryEdited();

private:
    QFormLayout* form_;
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
