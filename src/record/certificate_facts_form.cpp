/*
 * Moves a certificate's facts between a CertificateDetails value and a column of line edits.
 * setFacts fills the boxes, and operatorName and details read them back trimmed, so the boxes are
 * the only place where the facts are held in between. Typing in one of the laboratory boxes or the
 * authoriser box is signalled; the other boxes are only read when asked.
 */
#include "record/certificate_facts_form.h"

#include <QFormLayout>
#include <QLineEdit>

namespace kt::record {

CertificateFactsForm::CertificateFactsForm(QWidget* parent)
    : QWidget(parent), form_(new QFormLayout(this)), operator_(new QLineEdit),
      customer_(new QLineEdit), place_(new QLineEdit), condition_(new QLineEdit),
      room_(new QLineEdit), laboratoryName_(new QLineEdit), laboratoryAddress_(new QLineEdit),
      authoriser_(new QLineEdit) {
    form_->setContentsMargins(0, 0, 0, 0);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    operator_->setObjectName(QStringLiteral("calibrationOperator"));
    place_->setPlaceholderText(tr("空：本实验室"));
    room_->setPlaceholderText(tr("如 23 ℃，45 %Rh"));
    // The edits were made without a parent; adding them to this widget's layout makes the widget
    // their parent, and so their owner.
    form_->addRow(tr("校准员"), operator_);
    form_->addRow(tr("委托方"), customer_);
    form_->addRow(tr("校准地点"), place_);
    form_->addRow(tr("接收时状态"), condition_);
    form_->addRow(tr("室内环境"), room_);
    form_->addRow(tr("实验室名称"), laboratoryName_);
    form_->addRow(tr("实验室地址"), laboratoryAddress_);
    form_->addRow(tr("批准人"), authoriser_);
    // textEdited fires for the user's typing but not for setText, so filling the boxes through
    // setFacts does not emit laboratoryEdited.
    for (QLineEdit* edit : {laboratoryName_, laboratoryAddress_, authoriser_}) {
        connect(edit, &QLineEdit::textEdited, this, &CertificateFactsForm::laboratoryEdited);
    }
}

void CertificateFactsForm::setFacts(const QString& operatorName,
                                    const calibration::CertificateDetails& details) {
    operator_->setText(operatorName);
    customer_->setText(details.customer);
    place_->setText(details.place);
    condition_->setText(details.condition);
    room_->setText(details.roomConditions);
    laboratoryName_->setText(details.laboratoryName);
    laboratoryAddress_->setText(details.laboratoryAddress);
    authoriser_->setText(details.authoriser);
}

QString CertificateFactsForm::operatorName() const {
    return operator_->text().trimmed();
}

calibration::CertificateDetails
CertificateFactsForm::details(calibration::CertificateDetails base) const {
    // `base` is the function's own copy: fields that have no box here leave as they came in, and
    // the caller's value is not changed.
    base.customer = customer_->text().trimmed();
    base.place = place_->text().trimmed();
    base.condition = condition_->text().trimmed();
    base.roomConditions = room_->text().trimmed();
    base.laboratoryName = laboratoryName_->text().trimmed();
    base.laboratoryAddress = laboratoryAddress_->text().trimmed();
    base.authoriser = authoriser_->text().trimmed();
    return base;
}

} // namespace kt::record
