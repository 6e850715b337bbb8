#include "record/amendment_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kt::record {

AmendmentDialog::AmendmentDialog(const CalibrationRecord& record, QWidget* parent)
    : QDialog(parent), original_(record.run.details) {
    setWindowTitle(tr("更正证书 %1").arg(record.reportNumber));
    const auto& details = record.run.details;
    serial_ = new QLineEdit(record.instrument().serialNumber);
    operator_ = new QLineEdit(record.run.operatorName);
    customer_ = new QLineEdit(details.customer);
    place_ = new QLineEdit(details.place);
    condition_ = new QLineEdit(details.condition);
    room_ = new QLineEdit(details.roomConditions);
    laboratoryName_ = new QLineEdit(details.laboratoryName);
    laboratoryAddress_ = new QLineEdit(details.laboratoryAddress);
    authoriser_ = new QLineEdit(details.authoriser);
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(tr("更正后出具新证书（新的报告编号），并注明替代 %1；"
                               "测量结果不变，两份证书都保留在记录中。")
                                .arg(record.reportNumber)));
    form->addRow(tr("仪表编号"), serial_);
    form->addRow(tr("校准员"), operator_);
    form->addRow(tr("委托方"), customer_);
    form->addRow(tr("校准地点"), place_);
    form->addRow(tr("接收时状态"), condition_);
    form->addRow(tr("室内环境"), room_);
    form->addRow(tr("实验室名称"), laboratoryName_);
    form->addRow(tr("实验室地址"), laboratoryAddress_);
    form->addRow(tr("批准人"), authoriser_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString AmendmentDialog::serialNumber() const {
    return serial_->text().trimmed();
}

QString AmendmentDialog::operatorName() const {
    return operator_->text().trimmed();
}

calibration::CertificateDetails AmendmentDialog::details() const {
    calibration::CertificateDetails details = original_;
    details.customer = customer_->text().trimmed();
    details.place = place_->text().trimmed();
    details.condition = condition_->text().trimmed();
    details.roomConditions = room_->text().trimmed();
    details.laboratoryName = laboratoryName_->text().trimmed();
    details.laboratoryAddress = laboratoryAddress_->text().trimmed();
    details.authoriser = authoriser_->text().trimmed();
    return details;
}

} // namespace kt::record
