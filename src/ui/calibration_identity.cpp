/*
 * Builds the form rows that identify a calibration and hands their contents back as plain values.
 * The widgets are filled from the remembered laboratory, decision rule and chamber before their
 * signals are connected; after that an edit to one of these stores all three again through
 * remember(). The serial boxes are rebuilt by showStations(), and typedSerials_ carries their text
 * across rebuilds. The reference's serial number and interval also emit referenceChanged(), on
 * which the owner can recompute what depends on them.
 */
#include "ui/calibration_identity.h"

#include "calibration/comparison_rules.h"
#include "calibration/remembered_laboratory.h"
#include "operations/register_table.h"
#include "record/certificate_facts_form.h"
#include "record/operator_name.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kt::calibration {

CalibrationIdentity::CalibrationIdentity(QWidget* parent) : QWidget(parent) {
    serialForm_ = new QFormLayout;
    serialForm_->setContentsMargins(0, 0, 0, 0);
    referenceSerial_ = new QLineEdit;
    referenceSerial_->setObjectName(QStringLiteral("calibrationReferenceSerial"));
    referenceSerial_->setPlaceholderText(tr("参考站的仪表编号"));
    const CertificateDetails remembered = rememberedLaboratory();
    facts_ = new record::CertificateFactsForm;
    facts_->setFacts(record::enteredOperatorName(), remembered);
    interval_ = new QSpinBox;
    interval_->setRange(1, kLongestCalibrationIntervalMonths);
    interval_->setSuffix(tr(" 个月"));
    interval_->setValue(remembered.calibrationIntervalMonths);
    decision_ = new QComboBox;
    decision_->setObjectName(QStringLiteral("calibrationDecision"));
    // The item's data carries the rule, which acceptance() reads back. The index set below still
    // relies on the guarded rule being the second item.
    decision_->addItem(tr("简单接受：|误差| ≤ 允许误差"), int(Acceptance::Simple));
    decision_->addItem(tr("保护带接受：w = U"), int(Acceptance::Guarded));
    decision_->setCurrentIndex(rememberedAcceptance() == Acceptance::Guarded ? 1 : 0);
    const ChamberFigures chamber = rememberedChamber();
    QWidget* nonUniformity = figuresRow(nonUniformity_);
    QWidget* stability = figuresRow(stability_);
    // The boxes are reached here by position in kQuantities, while figuresRow() stored them by the
    // quantity's value, so the two orders must agree.
    for (std::size_t index = 0; index < kQuantities.size(); ++index) {
        nonUniformity_[index]->setValue(chamber.nonUniformity[index]);
        stability_[index]->setValue(chamber.stability[index]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(facts_);
    // The rows go into the facts form's own layout, so that all labels share one column. The two
    // serial rows are inserted at the top, the others appended below the facts.
    QFormLayout* form = facts_->form();
    form->insertRow(0, tr("仪表编号"), serialForm_);
    form->insertRow(1, tr("参考仪表编号"), referenceSerial_);
    form->addRow(tr("参考仪表校准间隔"), interval_);
    form->addRow(tr("判定规则"), decision_);
    form->addRow(tr("箱体均匀度"), nonUniformity);
    form->addRow(tr("箱体波动度"), stability);

    // Entered once and remembered: each change is kept as it is made.
    connect(facts_, &record::CertificateFactsForm::laboratoryEdited, this,
            &CalibrationIdentity::remember);
    connect(interval_, &QSpinBox::valueChanged, this, &CalibrationIdentity::remember);
    // Qt runs slots in the order they were connected, so the new interval is stored before
    // referenceChanged() is emitted.
    connect(interval_, &QSpinBox::valueChanged, this, &CalibrationIdentity::referenceChanged);
    connect(decision_, &QComboBox::currentIndexChanged, this, &CalibrationIdentity::remember);
    for (auto* boxes : {&nonUniformity_, &stability_}) {
        for (QDoubleSpinBox* box : *boxes) {
            connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationIdentity::remember);
        }
    }
    // Stored when editing finishes, by Enter or by leaving the box, so that a half-typed name is
    // not remembered.
    connect(operatorBox(), &QLineEdit::editingFinished, this,
            [this] { record::rememberOperatorName(operatorName()); });
    connect(referenceSerial_, &QLineEdit::textChanged, this,
            &CalibrationIdentity::referenceChanged);
}

// Makes one box per quantity and hands them back through `boxes`, indexed by the quantity's value;
// the returned row owns them through its layout. They stand two to a line: index 2 goes to row 1,
// column 0.
QWidget* CalibrationIdentity::figuresRow(std::array<QDoubleSpinBox*, kQuantityCount>& boxes) {
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const Quantity quantity : kQuantities) {
        const int index = static_cast<int>(quantity);
        auto* box = new QDoubleSpinBox;
        box->setDecimals(resolution(quantity) < 1.0 ? 2 : 0);
        box->setRange(0.0, 1000.0);
        box->setSingleStep(resolution(quantity));
        box->setPrefix(QStringLiteral("±"));
        box->setSuffix(QLatin1Char(' ') + registerUnit(readingRow(quantity)));
        boxes[static_cast<std::size_t>(index)] = box;
        grid->addWidget(box, index / 2, index % 2);
    }
    return row;
}

void CalibrationIdentity::showStations(const std::vector<int>& stations) {
    // Has to come before the rows are removed, because removeRow() deletes the boxes. A station
    // that leaves the list keeps its text: when 1,2 becomes 1 and then 1,2 again, station 2's
    // number is back.
    for (const auto& [station, box] : serialBoxes_) {
        typedSerials_[station] = box->text();
    }
    while (serialForm_->rowCount() > 0) {
        serialForm_->removeRow(0);
    }
    // The pointers in the map refer to deleted boxes from here on, so they go before new ones are
    // entered.
    serialBoxes_.clear();
    QLineEdit* previous = nullptr;
    for (const int station : stations) {
        auto* box = new QLineEdit(typedSerials_[station]);
        box->setObjectName(QStringLiteral("calibrationSerial%1").arg(station));
        serialForm_->addRow(tr("站 %1").arg(station), box);
        if (previous != nullptr) {
            // A barcode scanner ends each number with Enter: on to the next instrument's box.
            connect(previous, &QLineEdit::returnPressed, box, [box] { box->setFocus(); });
        }
        previous = box;
        serialBoxes_[station] = box;
    }
}

// A station whose box is blank is left out, so a missing key means that no number was entered for
// it.
std::map<int, QString> CalibrationIdentity::serials() const {
    std::map<int, QString> serials;
    for (const auto& [station, box] : serialBoxes_) {
        if (!box->text().trimmed().isEmpty()) {
            serials[station] = box->text().trimmed();
        }
    }
    return serials;
}

// Null for a station without a box. The pointer holds until the next showStations(), which
// replaces the boxes.
QLineEdit* CalibrationIdentity::serialBox(int station) const {
    const auto found = serialBoxes_.find(station);
    return found == serialBoxes_.end() ? nullptr : found->second;
}

QString CalibrationIdentity::referenceSerial() const {
    return referenceSerial_->text().trimmed();
}

QString CalibrationIdentity::operatorName() const {
    return facts_->operatorName();
}

QLineEdit* CalibrationIdentity::operatorBox() const {
    return facts_->operatorBox();
}

Acceptance CalibrationIdentity::acceptance() const {
    return static_cast<Acceptance>(decision_->currentData().toInt());
}

ChamberFigures CalibrationIdentity::chamber() const {
    ChamberFigures chamber;
    for (std::size_t index = 0; index < kQuantities.size(); ++index) {
        chamber.nonUniformity[index] = nonUniformity_[index]->value();
        chamber.stability[index] = stability_[index]->value();
    }
    return chamber;
}

// The interval's box belongs to this widget and not to the facts form, so its value is added to
// the form's details here.
CertificateDetails CalibrationIdentity::details() const {
    CertificateDetails details = facts_->details();
    details.calibrationIntervalMonths = interval_->value();
    return details;
}

// Reads the widgets and stores all three groups at once, whichever of them changed. This is why
// the constructor connects it after filling the widgets: a signal sent earlier would have stored
// half-filled values.
void CalibrationIdentity::remember() const {
    rememberLaboratory(details());
    rememberAcceptance(acceptance());
    rememberChamber(chamber());
}

} // namespace kt::calibration
