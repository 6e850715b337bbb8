/*
 * Shows the facts of a recorded calibration in editable fields and hands back what they hold. The
 * constructor keeps the record's details in original_ and fills the fields; the accessors read the
 * fields at the time of the call. OK only closes the dialog as accepted, so issuing the amended
 * certificate is left to the caller.
 */
#include "record/amendment_dialog.h"

#include "record/certificate_facts_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kt::record {

AmendmentDialog::AmendmentDialog(const CalibrationRecord& record, QWidget* parent)
    : QDialog(parent), original_(record.run.details),
      serial_(new QLineEdit(record.instrument().serialNumber)), facts_(new CertificateFactsForm) {
    setWindowTitle(tr("更正证书 %1").arg(record.reportNumber));
    facts_->setFacts(record.run.operatorName, record.run.details);
    facts_->form()->insertRow(0, tr("仪表编号"), serial_);
    auto* note = new QLabel(tr("更正后出具新证书（新的报告编号），并注明替代 %1；"
                               "测量结果不变，两份证书都保留在记录中。")
                                .arg(record.reportNumber));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The layout belongs to the dialog and reparents the widgets added to it, so those made
    // without a parent are deleted with the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(facts_);
    layout->addWidget(buttons);
}

QString AmendmentDialog::serialNumber() const {
    return serial_->text().trimmed();
}

QString AmendmentDialog::operatorName() const {
    return facts_->operatorName();
}

calibration::CertificateDetails AmendmentDialog::details() const {
    return facts_->details(original_);
}

} // namespace kt::record
