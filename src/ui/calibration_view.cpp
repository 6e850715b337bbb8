/*
 * Runs a calibration from a form and shows its progress and results in a table. startCalibration()
 * checks the form, takes the line's lease and hands a plan to the calibrator, whose signals then
 * drive the stage label, the table and the offer of corrections. The run pauses for
 * confirmCorrections() when corrections are proposed. ended() gives the lease back, copies the run
 * into lastRun_ and passes it to keepRun(), which stores it and receives the report numbers that
 * writeCertificates() needs. haveRun_ and presentRun_ tell showRun() whether to draw the finished
 * run, the running one or nothing.
 */
#include "ui/calibration_view.h"

#include "calibration/calibrator.h"
#include "calibration/comparison_rules.h"
#include "calibration/remembered_standard.h"
#include "calibration/settling.h"
#include "calibration/standard_file.h"
#include "calibration/traceability.h"
#include "controller/line_access.h"
#include "controller/line_lease.h"
#include "core/number_rules.h"
#include "find/find_plan.h"
#include "operations/register_table.h"
#include "record/calibration_certificate.h"
#include "record/calibration_keeping.h"
#include "record/calibration_store.h"
#include "record/operator_name.h"
#include "record/record_store.h"
#include "ui/calibration_identity.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kt::calibration {

namespace {

// Each instrument has a heading row and then one row per quantity. item(), startRows() and
// showRun() all compute rows from this: with four quantities the second instrument's heading is
// row 5 and its first quantity row 6.
constexpr int kRowsPerInstrument = kQuantityCount + 1;

// A standard whose due date is the edit's least date has none entered.
const QDate kNoDueDate(2000, 1, 1);

// restoreSettings() and rememberSettings() must use the same group and keys. The standard is
// stored apart from them, through rememberStandard().
const QString kSettingsGroup = QStringLiteral("calibration");

QString quantityName(Quantity quantity) {
    return registerLabel(readingRow(quantity));
}

// The order of the tests matters. Missing data is said first, since nothing else about the
// comparison has a meaning then; a reading that did not settle is said to fail even when its
// verdict is Pass. What is left is decided by the verdict alone.
QString verdictText(const Comparison& comparison) {
    if (comparison.verdict == Verdict::NoData) {
        return CalibrationView::tr("无数据");
    }
    if (!comparison.settled) {
        return CalibrationView::tr("未稳定，不合格");
    }
    switch (comparison.verdict) {
    case Verdict::Pass:
        return CalibrationView::tr("合格");
    case Verdict::ConditionalPass:
        return CalibrationView::tr("有条件合格");
    case Verdict::ConditionalFail:
        return CalibrationView::tr("有条件不合格");
    case Verdict::Fail:
    case Verdict::NoData: // said above
        break;
    }
    return CalibrationView::tr("不合格");
}

// The expanded uncertainty beside an error: "U 0.12".
QString uncertaintyText(Quantity quantity, const Comparison& comparison) {
    if (comparison.verdict == Verdict::NoData) {
        return {};
    }
    return CalibrationView::tr("U %1").arg(valueText(quantity, comparison.uncertainty.expanded));
}

// A typed reference value, when the box holds a finite number.
std::optional<double> typedValue(const QLineEdit* box) {
    // Both unreadable text and a value that is not finite give no value. startCalibration() lists
    // such a box as missing, while reference() puts 0 in its place for the preview.
    const auto value = rules::numericValue(box->text());
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// One of a comparison's means: none without data.
QString figureText(Quantity quantity, const Comparison& comparison, double value) {
    return comparison.verdict == Verdict::NoData ? QString() : valueText(quantity, value);
}

// An error and its verdict in one cell, for the narrow window.
QString errorText(Quantity quantity, const Comparison& comparison) {
    // Without data there is no error to show, so the cell holds the verdict's text alone.
    if (comparison.verdict == Verdict::NoData) {
        return verdictText(comparison);
    }
    return valueText(quantity, comparison.error) + QLatin1Char(' ') + verdictText(comparison);
}

// Describes a correction from what is known of it so far. Without a proposal there is just the
// reason for refusing one; with a proposal come the two values and then, in this order of
// precedence, the refusal, the result of writing, the wait for the operator, or the note that
// nothing was written.
QString correctionText(const ReadingResult& reading, Stage stage, bool running, bool adjusted) {
    const CorrectionWrite& correction = reading.correction;
    if (!correction.proposed) {
        return correction.refusal;
    }
    const QString before = valueText(reading.quantity, correction.before);
    const QString proposed = valueText(reading.quantity, *correction.proposed);
    // Compared as displayed, not as numbers: a change too small to alter the text counts as none.
    // offerProposals() uses the same test, so a cell that says no correction is needed gets no
    // check box.
    if (before == proposed) {
        return CalibrationView::tr("%1 无需修正").arg(before);
    }
    const QString change = QStringLiteral("%1 → %2").arg(before, proposed);
    if (!correction.refusal.isEmpty()) {
        return change + u' ' + correction.refusal;
    }
    // Three results of a write are told apart: confirmed, no echo received, and an echo whose
    // read-back did not confirm the value. The missing echo is tested first among the failures.
    if (correction.written) {
        return change + (correction.confirmed ? CalibrationView::tr(" 已写入")
                         : !correction.echoed ? CalibrationView::tr(" 无回显")
                                              : CalibrationView::tr(" 读回不符"));
    }
    if (running && stage == Stage::Confirming) {
        return change + CalibrationView::tr(" 待确认");
    }
    // While the run goes on the bare change is shown, as the value may still be written. That it
    // was not written is said once the run has ended without adjusting.
    return (!running && !adjusted) ? change + CalibrationView::tr(" 未写入") : change;
}

QString endText(CalibrationEnd end) {
    switch (end) {
    case CalibrationEnd::Completed:
        return CalibrationView::tr("校准完成");
    case CalibrationEnd::NotOpen:
        return CalibrationView::tr("串口未打开：请先在主窗口打开串口。");
    case CalibrationEnd::Stopped:
        return CalibrationView::tr("校准已停止。");
    case CalibrationEnd::PortClosed:
        return CalibrationView::tr("串口已关闭，校准中止。");
    case CalibrationEnd::LineLost:
        return CalibrationView::tr("串口连接已断开，校准中止。");
    case CalibrationEnd::ReferenceSilent:
        return CalibrationView::tr("参考站无应答：校准已中止，不出证书。");
    case CalibrationEnd::ImplausibleReference:
        return CalibrationView::tr("参考值不合理，未写入任何修正值，校准已中止。");
    }
    return {};
}

QString stageText(Stage stage) {
    switch (stage) {
    case Stage::DeviceInfo:
        return CalibrationView::tr("读设备信息");
    case Stage::SettlingAsFound:
        return CalibrationView::tr("等待读数稳定（校准前）");
    case Stage::Confirming:
        return CalibrationView::tr("等待确认修正值");
    case Stage::Adjusting:
        return CalibrationView::tr("写入修正值");
    case Stage::SettlingAsLeft:
        return CalibrationView::tr("等待读数稳定（校准后）");
    }
    return {};
}

// With no date entered, the due date's calendar opens at today's month, not at the least date
// that stands for none.
class OpensAtToday : public QObject {
public:
    // The edit is this object's parent and deletes it, so no one else has to hold it. The filter
    // sits on the calendar's window, since that popup is what receives the Show event.
    explicit OpensAtToday(QDateEdit* edit) : QObject(edit), edit_(edit) {
        edit->calendarWidget()->window()->installEventFilter(this);
    }
    bool eventFilter(QObject* /*popup*/, QEvent* event) override {
        // The page is turned without selecting a date, so opening and closing the calendar leaves
        // the due date unentered. An entered date is left alone, and the calendar opens at its
        // month.
        if (event->type() == QEvent::Show && edit_->date() == kNoDueDate) {
            const QDate today = QDate::currentDate();
            edit_->calendarWidget()->setCurrentPage(today.year(), today.month());
        }
        // The event is observed, not consumed: returning true would keep the popup from handling
        // its own Show event.
        return false;
    }

private:
    QDateEdit* edit_;
};

// The flags leave out editing and check boxes. offerProposals() adds the check box to single cells
// later, and confirmCorrections() sets these same flags again.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Decimals follow the register's resolution: a resolution of 0.1 gives two decimals, so that an
// uncertainty or tolerance can be finer than a reading, and a resolution of 1 gives none.
QDoubleSpinBox* numberBox(Quantity quantity, double least, double most) {
    auto* box = new QDoubleSpinBox;
    const int decimals = resolution(quantity) < 1.0 ? 2 : 0;
    box->setDecimals(decimals);
    box->setRange(least, most);
    box->setSingleStep(resolution(quantity));
    box->setSuffix(QLatin1Char(' ') + registerUnit(readingRow(quantity)));
    return box;
}

} // namespace

CalibrationView::CalibrationView(Calibrator& calibrator, LineAccess& mainWindow,
                                 record::RecordStore& store, Stations stations, QWidget* parent)
    : QWidget(parent), calibrator_(calibrator), mainWindow_(mainWindow), store_(store),
      stations_(std::move(stations)) {
    setObjectName(QStringLiteral("calibrationView"));
    buildForm();
    // Restoring comes before rememberSettings() is connected. Otherwise the first box filled would
    // store the whole form while the others still held their initial values, and the remembered
    // ones would be lost before they were read into their boxes.
    restoreSettings();
    // Entered once and remembered: each change is kept as it is made.
    for (QLineEdit* edit : {standardName_, standardSerial_, standardCertificate_}) {
        connect(edit, &QLineEdit::textChanged, this, &CalibrationView::rememberSettings);
    }
    connect(standardDue_, &QDateEdit::dateChanged, this, &CalibrationView::rememberSettings);
    for (QDoubleSpinBox* box : standardU_) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationView::rememberSettings);
    }
    connect(coverage_, &QDoubleSpinBox::valueChanged, this, &CalibrationView::rememberSettings);
    for (QLineEdit* edit : {standardName_, standardSerial_, standardCertificate_}) {
        connect(edit, &QLineEdit::textChanged, this, &CalibrationView::showStandardState);
    }
    for (QDoubleSpinBox* box : standardU_) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationView::showStandardState);
    }
    // One button's signal is enough: the two radio buttons exclude each other, so choosing either
    // toggles this one. The choice decides which reference the traceability preview is made for.
    connect(typedReference_, &QRadioButton::toggled, this, &CalibrationView::showStandardState);
    connect(identity_, &CalibrationIdentity::referenceChanged, this,
            &CalibrationView::showStandardState);
    connect(instruments_, &QLineEdit::textChanged, this, &CalibrationView::showStations);
    // Called once by hand, because the station field has not changed yet. With the field empty the
    // serial boxes are those of the main window's address.
    showStations();
    for (QLineEdit* box : referenceValues_) {
        connect(box, &QLineEdit::textChanged, this, &CalibrationView::rememberSettings);
    }
    for (QDoubleSpinBox* box : tolerances_) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationView::rememberSettings);
    }
    connect(settle_, &QSpinBox::valueChanged, this, &CalibrationView::rememberSettings);
    connect(adjust_, &QComboBox::currentIndexChanged, this, &CalibrationView::rememberSettings);
    // presentRun_ stays set through the later stages once DeviceInfo has been entered. Until then
    // calibrator_.run() may still hold an earlier run, whose figures showRun() must not put into
    // the new rows.
    connect(&calibrator_, &Calibrator::stageEntered, this, [this](Stage stage) {
        // A run starts with its device information, once the calibrator has begun it afresh.
        presentRun_ = presentRun_ || stage == Stage::DeviceInfo;
        stage_->setText(tr("阶段：%1").arg(stageText(stage)));
        stage_->show();
        showRun();
    });
    // Progress that arrives when no run is going is dropped, so that it cannot replace the closing
    // message in the status line.
    connect(&calibrator_, &Calibrator::progressed, this, [this](const QString& text) {
        if (calibrator_.running()) {
            say(text);
            showRun();
        }
    });
    // The cells get their text from showRun() first, then the check boxes. This is the one place
    // that enables the two answer buttons; the run waits until one of them, or the stop button, is
    // pressed.
    connect(&calibrator_, &Calibrator::correctionsProposed, this, [this] {
        showRun();
        offerProposals();
        write_->setEnabled(true);
        skip_->setEnabled(true);
        say(tr("请核对建议的修正值（可取消勾选不写入的），按“写入修正值”写入仪表，"
               "或按“不写入”按校准前结果结束。"));
    });
    connect(&calibrator_, &Calibrator::ended, this,
            [this](CalibrationEnd end) { ended(static_cast<int>(end)); });
    // The main window can ask for the line back. Stopping the calibrator is all that is done here:
    // the lease itself is returned in ended(), when the run has really finished.
    connect(&mainWindow_.lease(), &LineLease::recalled, this, [this](LineHolder holder) {
        if (holder == LineHolder::Calibration) {
            calibrator_.stop(AbortReason::WindowClosed);
        }
    });
    // Gives the buttons their idle state: start enabled, stop, write and skip disabled, and
    // certificates disabled because there is no run yet.
    setRunning(false);
    say(tr("在主窗口选择并打开串口后，填写参考与标准器，按“开始校准”。"));
}

// Creates the widgets and their layout, and connects the buttons. It sets few values:
// restoreSettings() fills the boxes afterwards, so each box it touches must have been made here.
void CalibrationView::buildForm() {
    // First: the standard's boxes, made below, show what the run would trace to as they change.
    traceability_ = new QLabel;
    traceability_->setObjectName(QStringLiteral("calibrationTraceability"));
    traceability_->setWordWrap(true);
    identity_ = new CalibrationIdentity;
    instruments_ = new QLineEdit;
    instruments_->setObjectName(QStringLiteral("calibrationStations"));
    instruments_->setPlaceholderText(tr("空：主窗口的设备地址；或如 1,3,5-7"));
    auto* takeFound = new QPushButton(tr("取查找结果"));
    connect(takeFound, &QPushButton::clicked, this, &CalibrationView::takeFoundStations);
    auto* instrumentRow = new QHBoxLayout;
    instrumentRow->addWidget(instruments_, 1);
    instrumentRow->addWidget(takeFound);

    typedReference_ = new QRadioButton(tr("参考值"));
    stationReference_ = new QRadioButton(tr("参考站"));
    typedReference_->setChecked(true);
    referenceStation_ = new QSpinBox;
    referenceStation_->setRange(1, 247);
    // Two by two, so that the form stays whole in the narrow window.
    auto* referenceGrid = new QGridLayout;
    referenceGrid->addWidget(typedReference_, 0, 0);
    for (const Quantity quantity : kQuantities) {
        const int index = static_cast<int>(quantity);
        // A reference to the array's slot, so that assigning the new box stores it where the other
        // methods look it up by quantity.
        auto*& box = referenceValues_[static_cast<std::size_t>(quantity)];
        box = new QLineEdit;
        box->setPlaceholderText(QStringLiteral("%1 %2").arg(quantityName(quantity).simplified(),
                                                            registerUnit(readingRow(quantity))));
        // Column 0 holds the radio buttons, so the boxes begin at column 1: index 3 goes to row 1,
        // column 2. The reference station's row follows at row 2, below two rows of boxes.
        referenceGrid->addWidget(box, index / 2, 1 + index % 2);
    }
    referenceGrid->addWidget(stationReference_, 2, 0);
    referenceGrid->addWidget(referenceStation_, 2, 1);

    standardName_ = new QLineEdit;
    standardSerial_ = new QLineEdit;
    standardCertificate_ = new QLineEdit;
    standardDue_ = new QDateEdit;
    standardDue_->setObjectName(QStringLiteral("calibrationStandardDue"));
    standardDue_->setCalendarPopup(true);
    standardDue_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // QDateEdit shows its special text when the date equals the minimum, so the least date doubles
    // as the empty state. standard() and restoreSettings() translate between it and an invalid
    // date.
    standardDue_->setMinimumDate(kNoDueDate);
    standardDue_->setSpecialValueText(tr("未填写"));
    new OpensAtToday(standardDue_);
    standardState_ = new QLabel;
    standardState_->setObjectName(QStringLiteral("calibrationStandardState"));
    // Connected before the settings are restored, so setting a remembered date already calls
    // showStandardState(). By then buildForm() has finished and the widgets that method reads
    // exist.
    connect(standardDue_, &QDateEdit::dateChanged, this, &CalibrationView::showStandardState);
    auto* due = new QHBoxLayout;
    due->addWidget(standardDue_);
    due->addWidget(standardState_, 1);
    auto* uncertaintyGrid = new QGridLayout;
    for (const Quantity quantity : kQuantities) {
        const int index = static_cast<int>(quantity);
        auto*& box = standardU_[static_cast<std::size_t>(quantity)];
        box = numberBox(quantity, 0.0, 10000.0);
        box->setPrefix(QStringLiteral("U "));
        uncertaintyGrid->addWidget(box, index / 2, index % 2);
    }
    coverage_ = new QDoubleSpinBox;
    coverage_->setRange(1.0, 10.0);
    coverage_->setSingleStep(0.1);
    coverage_->setPrefix(QStringLiteral("k = "));
    uncertaintyGrid->addWidget(coverage_, 2, 0);
    auto* saveStandardButton = new QPushButton(tr("保存标准器…"));
    auto* loadStandardButton = new QPushButton(tr("载入标准器…"));
    connect(saveStandardButton, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, tr("保存标准器"), {}, tr("文本文件 (*.txt)"));
        // An empty path means that the dialog was cancelled; nothing is written and the status
        // line keeps its text.
        if (!path.isEmpty()) {
            saveStandard(path);
        }
    });
    connect(loadStandardButton, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, tr("载入标准器"), {}, tr("文本文件 (*.txt)"));
        if (!path.isEmpty()) {
            loadStandard(path);
        }
    });
    auto* standardFile = new QHBoxLayout;
    standardFile->addWidget(loadStandardButton);
    standardFile->addWidget(saveStandardButton);
    standardFile->addStretch();

    auto* toleranceGrid = new QGridLayout;
    for (const Quantity quantity : kQuantities) {
        const int index = static_cast<int>(quantity);
        auto*& box = tolerances_[static_cast<std::size_t>(quantity)];
        box = numberBox(quantity, 0.0, 10000.0);
        box->setPrefix(QStringLiteral("±"));
        toleranceGrid->addWidget(box, index / 2, index % 2);
    }
    settle_ = new QSpinBox;
    settle_->setObjectName(QStringLiteral("calibrationSettle"));
    settle_->setRange(1, 3600);
    settle_->setSuffix(tr(" 秒"));
    // In the order of AdjustChoice.
    adjust_ = new QComboBox;
    // startCalibration() casts the current index to AdjustChoice and rememberSettings() stores it
    // as a number, so reordering the items would change the meaning of both.
    adjust_->setObjectName(QStringLiteral("calibrationAdjust"));
    adjust_->addItems({tr("修正全部读数"), tr("只修正不合格的读数"), tr("不修正")});

    auto* formPage = new QWidget;
    auto* form = new QFormLayout(formPage);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(tr("被校仪表"), instrumentRow);
    form->addRow(tr("参考"), referenceGrid);
    form->addRow(tr("标准器名称"), standardName_);
    form->addRow(tr("标准器编号"), standardSerial_);
    form->addRow(tr("证书号"), standardCertificate_);
    form->addRow(tr("有效期至"), due);
    form->addRow(tr("扩展不确定度"), uncertaintyGrid);
    form->addRow(QString(), standardFile);
    form->addRow(tr("溯源"), traceability_);
    form->addRow(tr("允许误差"), toleranceGrid);
    form->addRow(tr("稳定时间"), settle_);
    form->addRow(identity_);
    form->addRow(tr("修正"), adjust_);
    auto* formArea = new QScrollArea;
    formArea->setWidgetResizable(true);
    formArea->setFrameShape(QFrame::NoFrame);
    formArea->setWidget(formPage);
    // setRunning() disables this page as a whole during a run. The scroll area around it and the
    // results below stay enabled, so the form can still be scrolled and read.
    form_ = formPage;

    start_ = new QPushButton(tr("开始校准"));
    start_->setObjectName(QStringLiteral("calibrationStart"));
    stop_ = new QPushButton(tr("停止"));
    stop_->setObjectName(QStringLiteral("calibrationStop"));
    write_ = new QPushButton(tr("写入修正值"));
    write_->setObjectName(QStringLiteral("calibrationWrite"));
    skip_ = new QPushButton(tr("不写入"));
    skip_->setObjectName(QStringLiteral("calibrationSkip"));
    certificates_ = new QPushButton(tr("生成证书…"));
    certificates_->setObjectName(QStringLiteral("calibrationCertificates"));
    connect(start_, &QPushButton::clicked, this, &CalibrationView::startCalibration);
    connect(stop_, &QPushButton::clicked, this, &CalibrationView::stopCalibration);
    connect(write_, &QPushButton::clicked, this, [this] { confirmCorrections(true); });
    connect(skip_, &QPushButton::clicked, this, [this] { confirmCorrections(false); });
    connect(certificates_, &QPushButton::clicked, this, &CalibrationView::chooseFolder);
    stage_ = new QLabel;
    stage_->setObjectName(QStringLiteral("calibrationStage"));
    stage_->hide();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {start_, stop_, write_, skip_, certificates_}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("calibrationStatus"));
    status_->setWordWrap(true);
    table_ = new QTableWidget(0, kColumns);
    table_->setHorizontalHeaderLabels({tr("读数"), tr("波动/限"), tr("斜率/限 (每秒)"), tr("参考"),
                                       tr("校准前"), tr("误差 结论"), tr("U（k=2）"), tr("修正值"),
                                       tr("校准后"), tr("误差 结论"), tr("U（k=2）")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // Rows as close as the text allows: in the narrow window two instruments stay in view.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The corrections take the width the figures leave and wrap within it, so that a long note
    // (a proposal out of range, with the range) stays whole, and the as-left figures in view,
    // in the narrow window.
    table_->horizontalHeader()->setSectionResizeMode(kCorrection, QHeaderView::Stretch);
    table_->setWordWrap(true);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Reads the calibrator's state and the table's row count, so it can run only after the table
    // is made. With no rows yet, both the settling and the comparison columns are hidden.
    showColumns();

    auto* results = new QWidget;
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addLayout(buttons);
    resultsLayout->addWidget(stage_);
    resultsLayout->addWidget(status_);
    resultsLayout->addWidget(table_, 1);
    // The form above the results; the operator gives either more room.
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(formArea);
    split->addWidget(results);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

// What the stage has to show: the settling while it settles, then the comparisons and
// corrections.
void CalibrationView::showColumns() {
    const bool running = calibrator_.running();
    const Stage stage = calibrator_.stage();
    const bool settling =
        running && (stage == Stage::DeviceInfo || stage == Stage::SettlingAsFound ||
                    stage == Stage::SettlingAsLeft);
    // Relies on the order of the Stage values: Confirming and what follows it have as-found
    // comparisons to show. With no run going, rows in the table are the sign that there was one.
    const bool compared = !running ? table_->rowCount() > 0 : stage >= Stage::Confirming;
    const bool left = !running || stage == Stage::SettlingAsLeft;
    for (const Column column : {kSpread, kSlope}) {
        table_->setColumnHidden(column, !settling);
    }
    // These two make room for spread and slope during the second settling, while the as-found
    // error, its uncertainty and the correction stay in view.
    for (const Column column : {kReference, kFound}) {
        table_->setColumnHidden(column, !compared || settling);
    }
    for (const Column column : {kFoundError, kFoundU, kCorrection}) {
        table_->setColumnHidden(column, !compared);
    }
    // The as-left figures appear once the run has ended; while it is running they are hidden in
    // every stage.
    for (const Column column : {kLeft, kLeftError, kLeftU}) {
        table_->setColumnHidden(column, running || !left || !compared);
    }
}

void CalibrationView::restoreSettings() {
    const ReferenceStandard remembered = rememberedStandard(QDate::currentDate());
    standardName_->setText(remembered.name);
    standardSerial_->setText(remembered.serialNumber);
    standardCertificate_->setText(remembered.certificateNumber);
    // A standard remembered without a date comes back as an invalid QDate, which the edit cannot
    // show, so it becomes the date that stands for none.
    standardDue_->setDate(remembered.dueDate.isValid() ? remembered.dueDate : kNoDueDate);
    for (const Quantity quantity : kQuantities) {
        const auto index = static_cast<std::size_t>(quantity);
        // Zeros in all boxes are how a missing uncertainty is shown; standard() reads them back as
        // none entered.
        standardU_[index]->setValue(remembered.uncertainty ? (*remembered.uncertainty)[index]
                                                           : 0.0);
    }
    coverage_->setValue(remembered.coverageFactor);
    QSettings settings;
    settings.beginGroup(kSettingsGroup);
    // The list is used whole or not at all. One that is absent or has another number of entries
    // could not be matched to the quantities, so every tolerance then takes its default. The
    // reference values below follow the same rule and become empty.
    const QVariantList tolerances = settings.value(QStringLiteral("tolerances")).toList();
    for (const Quantity quantity : kQuantities) {
        const auto index = static_cast<std::size_t>(quantity);
        tolerances_[index]->setValue(tolerances.size() == kQuantityCount
                                         ? tolerances[static_cast<qsizetype>(index)].toDouble()
                                         : kDefaultTolerances[index]);
    }
    const QStringList references = settings.value(QStringLiteral("referenceValues")).toStringList();
    for (std::size_t index = 0; index < referenceValues_.size(); ++index) {
        referenceValues_[index]->setText(references.size() == kQuantityCount
                                             ? references[static_cast<qsizetype>(index)]
                                             : QString());
    }
    settle_->setValue(
        settings.value(QStringLiteral("settleSeconds"), int(kDefaultSettleWindow.count())).toInt());
    // Clamped because a stored index outside the list would leave the box without a selection:
    // with three items a stored 7 becomes 2 and a stored -1 becomes 0.
    adjust_->setCurrentIndex(
        std::clamp(settings.value(QStringLiteral("adjust"), 0).toInt(), 0, adjust_->count() - 1));
    // Most boxes are not yet connected to showStandardState() at this point, so the labels are
    // brought up to date once by hand.
    showStandardState();
}

// Stores the complete form each time, whichever box changed. Reference values are kept as the
// typed text, so that a half-typed or unreadable entry comes back exactly as it was.
void CalibrationView::rememberSettings() const {
    rememberStandard(standard());
    QSettings settings;
    settings.beginGroup(kSettingsGroup);
    QVariantList tolerances;
    for (const QDoubleSpinBox* box : tolerances_) {
        tolerances << box->value();
    }
    settings.setValue(QStringLiteral("tolerances"), tolerances);
    QStringList references;
    for (const QLineEdit* box : referenceValues_) {
        references << box->text();
    }
    settings.setValue(QStringLiteral("referenceValues"), references);
    settings.setValue(QStringLiteral("settleSeconds"), settle_->value());
    settings.setValue(QStringLiteral("adjust"), adjust_->currentIndex());
}

ReferenceStandard CalibrationView::standard() const {
    ReferenceStandard standard;
    standard.name = standardName_->text().trimmed();
    standard.serialNumber = standardSerial_->text().trimmed();
    standard.certificateNumber = standardCertificate_->text().trimmed();
    // With no date entered, dueDate stays as constructed and the standard is not marked past due.
    if (standardDue_->date() != kNoDueDate) {
        standard.dueDate = standardDue_->date();
        // The due date itself still counts as valid: a standard due on the 15th is past due from
        // the 16th.
        standard.pastDue = standard.dueDate < QDate::currentDate();
    }
    // Entered when any of its four is: a standard's certificate states each quantity's U.
    PerQuantity uncertainty{};
    for (std::size_t index = 0; index < uncertainty.size(); ++index) {
        uncertainty[index] = standardU_[index]->value();
    }
    // All zeros leave the uncertainty empty, which is different from a stated uncertainty of 0.
    // One value above 0 makes the whole set count as entered, including those still at 0.
    if (std::any_of(uncertainty.begin(), uncertainty.end(), [](double u) { return u > 0.0; })) {
        standard.uncertainty = uncertainty;
    }
    standard.coverageFactor = coverage_->value();
    return standard;
}

// Describes the reference as the form stands now, for a run about to start and for the
// traceability preview alike. It is therefore called with incomplete input too, and must not
// refuse any.
Reference CalibrationView::reference() const {
    Reference reference;
    if (stationReference_->isChecked()) {
        reference.station = referenceStation_->value();
        reference.stationSerial = identity_->referenceSerial();
        // The station's own earlier calibration is looked up by its serial number and the chosen
        // interval, as of today. Without an open record there is no database to ask, and
        // stationCalibration stays unset.
        if (store_.recording()) {
            reference.stationCalibration = record::latestValidCalibration(
                store_.database(), reference.stationSerial,
                identity_->details().calibrationIntervalMonths, QDate::currentDate());
        }
    } else {
        for (const Quantity quantity : kQuantities) {
            const auto index = static_cast<std::size_t>(quantity);
            // An empty or unreadable value is refused before a run starts.
            reference.typed[index] = typedValue(referenceValues_[index]).value_or(0.0);
        }
    }
    return reference;
}

void CalibrationView::showStations() {
    const QString typed = instruments_->text().trimmed();
    // An empty field stands for the main window's address. A list that does not parse gives no
    // serial boxes for the moment; the numbers typed so far are kept by the identity form and
    // return with their stations.
    const auto stations = find::parseStationList(typed.isEmpty() ? stations_.mainWindow() : typed);
    identity_->showStations(stations.value_or(std::vector<int>{}));
}

QString CalibrationView::traceabilityText() const {
    return traceability_->text();
}

bool CalibrationView::saveStandard(const QString& path) {
    // The optional holds the reason for a failure, so an empty one means success and the return
    // value is its negation.
    const auto why = writeStandardFile(path, standard());
    say(why ? *why : tr("标准器已保存到 %1").arg(path));
    return !why;
}

bool CalibrationView::loadStandard(const QString& path) {
    const auto read = readStandardFile(path, QDate::currentDate());
    // The variant holds either the reason for a failure or the standard. On failure the form is
    // left untouched, since none of its boxes has been set yet.
    if (const auto* why = std::get_if<QString>(&read)) {
        say(*why);
        return false;
    }
    const auto& loaded = std::get<ReferenceStandard>(read);
    // Setting the boxes sends their change signals, so the loaded standard is remembered and its
    // state shown without further calls here.
    standardName_->setText(loaded.name);
    standardSerial_->setText(loaded.serialNumber);
    standardCertificate_->setText(loaded.certificateNumber);
    standardDue_->setDate(loaded.dueDate.isValid() ? loaded.dueDate : kNoDueDate);
    for (std::size_t index = 0; index < standardU_.size(); ++index) {
        standardU_[index]->setValue(loaded.uncertainty ? (*loaded.uncertainty)[index] : 0.0);
    }
    coverage_->setValue(loaded.coverageFactor);
    say(tr("已载入标准器 %1").arg(path));
    return true;
}

// Shows two things that depend on the form: whether the standard is past its due date, and what
// the results would trace to. It runs at nearly every edit of the standard or the reference, so it
// reads the form afresh each time and keeps nothing.
void CalibrationView::showStandardState() {
    const bool pastDue = standard().pastDue;
    const QString red = QStringLiteral("color: #c00000; font-weight: bold;");
    standardState_->setText(pastDue ? tr("标准器已过有效期") : QString());
    standardState_->setStyleSheet(pastDue ? red : QString());
    // What the certificate of a run started now would say of its traceability.
    CalibrationRun planned;
    // Just the reference and the standard are filled in; the planned run is handed to
    // traceabilityOf() and then dropped.
    planned.reference = reference();
    planned.standard = standard();
    const Traceability traceability = traceabilityOf(planned);
    // Gaps are shown first, all of them joined in one line. Without gaps, a reference station with
    // a valid calibration is named by its report number and date; otherwise the entered standard
    // is said to be complete.
    if (!traceability.traceable()) {
        traceability_->setText(traceability.gaps.join(QStringLiteral("；")));
    } else if (planned.reference.stationCalibration) {
        traceability_->setText(
            tr("参考仪表校准证书 %1（%2）")
                .arg(planned.reference.stationCalibration->reportNumber,
                     planned.reference.stationCalibration->date.toString(Qt::ISODate)));
    } else {
        traceability_->setText(tr("标准器信息完整，结果可溯源"));
    }
    traceability_->setStyleSheet(traceability.traceable() ? QString() : red);
}

QString CalibrationView::standardText() const {
    return standardState_->text();
}

void CalibrationView::takeFoundStations() {
    QStringList stations;
    for (const int station : stations_.found()) {
        stations << QString::number(station);
    }
    // The field is left as it was when nothing was found, since an empty field would silently mean
    // the main window's address.
    if (stations.isEmpty()) {
        say(tr("“查找设备”还没有找到仪表。"));
        return;
    }
    // The change signal of this field rebuilds the serial boxes for the new stations.
    instruments_->setText(stations.join(u','));
}

// Checks the input step by step and starts the run. Every refusal before the lease is taken
// returns with a message and leaves nothing to undo; after that point a failed start has to return
// the lease.
void CalibrationView::startCalibration() {
    if (calibrator_.running()) {
        return;
    }
    const QString typed = instruments_->text().trimmed();
    // Parsed again rather than kept from showStations(), because the main window's address can
    // change while this field is empty.
    const auto stations = find::parseStationList(typed.isEmpty() ? stations_.mainWindow() : typed);
    if (!stations) {
        say(tr("被校仪表的地址有误，应为 1-247 之内，如 1,3,5-7。"));
        return;
    }
    if (identity_->operatorName().isEmpty()) {
        say(tr("请先填写校准员姓名，再开始校准。"));
        identity_->operatorBox()->setFocus();
        return;
    }
    CalibrationPlan plan;
    plan.stations = *stations;
    // An instrument cannot be compared with itself: with the instruments 1,3,5-7, reference
    // station 3 is refused and 4 is accepted.
    if (stationReference_->isChecked() &&
        std::find(stations->begin(), stations->end(), referenceStation_->value()) !=
            stations->end()) {
        say(tr("参考站不能是被校仪表之一。"));
        return;
    }
    if (!stationReference_->isChecked()) {
        // All missing values are collected before returning, so that one message names each of
        // them.
        QStringList missing;
        for (const Quantity quantity : kQuantities) {
            if (!typedValue(referenceValues_[static_cast<std::size_t>(quantity)])) {
                missing << quantityName(quantity).simplified();
            }
        }
        if (!missing.isEmpty()) {
            say(tr("参考值未填写或不是数字：%1。").arg(missing.join(tr("、"))));
            return;
        }
    }
    // The boxes are brought in line with the stations of this plan before serials() reads them.
    // With an empty station field, they may still be those of an earlier address of the main
    // window.
    identity_->showStations(plan.stations);
    plan.reference = reference();
    plan.standard = standard();
    plan.chamber = identity_->chamber();
    plan.serials = identity_->serials();
    plan.rule.acceptance = identity_->acceptance();
    record::rememberOperatorName(identity_->operatorName());
    showStandardState();
    for (std::size_t index = 0; index < tolerances_.size(); ++index) {
        plan.rule.tolerances[index] = tolerances_[index]->value();
        // The boxes allow 0, so it is refused here. The loop stops at the first such tolerance,
        // before the line is taken.
        if (plan.rule.tolerances[index] <= 0.0) {
            say(tr("允许误差必须大于 0。"));
            return;
        }
    }
    plan.settle = std::chrono::seconds(settle_->value());
    plan.adjust = static_cast<AdjustChoice>(adjust_->currentIndex());
    // Makes the calibrator stop after proposing its corrections and wait for confirmCorrections()
    // instead of writing them at once.
    plan.confirm = true;
    // A run that could not keep its record does not start; a file held by another tool for a
    // moment is waited for when the run ends.
    if (const auto trouble = store_.trouble();
        trouble && !store_.recording() && !store_.waitingForLock()) {
        say(tr("调试记录不能保存，校准未开始：%1").arg(*trouble));
        return;
    }
    // take() returns the reason for refusing, and an empty text when the lease is granted. From
    // here on it has to be given back on each way out: below when the start fails, otherwise in
    // ended().
    if (const QString refusal = mainWindow_.lease().take(LineHolder::Calibration);
        !refusal.isEmpty()) {
        say(refusal);
        return;
    }
    // The standard the run traces to is the one entered when it starts.
    runStandard_ = standard();
    // Fixes which instrument each block of rows belongs to. The index into shown_ is also the
    // index used for the run's instruments and for leaveUnadjusted().
    shown_ = plan.stations;
    // The numbers belong to the previous run and must go with it, or certificates of the new run
    // could be written under them.
    reportNumbers_.clear();
    // Both flags are cleared before startRows(), whose call of showRun() then returns at once and
    // leaves the rows blank. Clearing haveRun_ also keeps the certificate button disabled.
    haveRun_ = false;
    presentRun_ = false;
    startRows();
    setRunning(true);
    say(tr("正在校准…（主窗口的命令暂不可用）"));
    // A start that fails is undone here: the lease goes back and the form is enabled again.
    if (!calibrator_.start(plan)) {
        mainWindow_.lease().giveBack(LineHolder::Calibration);
        setRunning(false);
    }
}

void CalibrationView::stopCalibration() {
    // Just asks for the stop. The buttons, the lease and the record are dealt with in ended(),
    // when the calibrator reports the end.
    calibrator_.stop();
}

void CalibrationView::confirmCorrections(bool write) {
    // Disabled before anything else, so that a second click cannot answer the same proposals
    // twice.
    write_->setEnabled(false);
    skip_->setEnabled(false);
    for (std::size_t index = 0; index < shown_.size(); ++index) {
        for (const Quantity quantity : kQuantities) {
            QTableWidgetItem* proposal = item(index, quantity, kCorrection);
            // A cell without a check box had nothing to choose and is passed over. When nothing is
            // to be written at all, the single choices do not matter and are not passed on.
            if (write && (proposal->flags() & Qt::ItemIsUserCheckable) &&
                proposal->checkState() == Qt::Unchecked) {
                calibrator_.leaveUnadjusted(index, quantity);
            }
            // No box stays behind: what was chosen is said by the cell's text from now on.
            proposal->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Qt draws a check box for as long as the item holds a check state, so taking away the
            // flag alone would leave a box that cannot be clicked.
            proposal->setData(Qt::CheckStateRole, QVariant());
        }
    }
    // Comes last, because the calibrator must know the readings to leave out before it goes on.
    calibrator_.confirmCorrections(write);
}

void CalibrationView::offerProposals() {
    const CalibrationRun& run = calibrator_.run();
    // Bounded by both lists, so that neither rows without a result nor results without rows are
    // touched.
    for (std::size_t index = 0; index < shown_.size() && index < run.instruments.size(); ++index) {
        for (const ReadingResult& reading : run.instruments[index].readings) {
            const CorrectionWrite& correction = reading.correction;
            // No box is offered where there is no proposal, or where the proposal reads the same
            // as the present value and the cell says that none is needed.
            if (!correction.proposed || valueText(reading.quantity, *correction.proposed) ==
                                            valueText(reading.quantity, correction.before)) {
                continue;
            }
            QTableWidgetItem* proposal = item(index, reading.quantity, kCorrection);
            proposal->setFlags(proposal->flags() | Qt::ItemIsUserCheckable);
            // Checked from the start: a correction is written unless the operator takes its mark
            // away.
            proposal->setCheckState(Qt::Checked);
        }
    }
}

QTableWidgetItem* CalibrationView::item(std::size_t instrument, Quantity quantity,
                                        Column column) const {
    // The 1 skips the heading row. With four quantities, instrument 1 and the quantity of value 2
    // give 1 * 5 + 1 + 2 = row 8.
    const int row =
        static_cast<int>(instrument) * kRowsPerInstrument + 1 + static_cast<int>(quantity);
    return table_->item(row, column);
}

void CalibrationView::startRows() {
    // The previous run's heading spans would otherwise remain, and could cover quantity rows if
    // the table is laid out anew.
    table_->clearSpans();
    table_->setRowCount(static_cast<int>(shown_.size()) * kRowsPerInstrument);
    for (int row = 0; row < table_->rowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Every cell gets an item, so that showRun() and confirmCorrections() can use item()
            // without testing for null. Setting a new item also drops the text, colour and check
            // box of an earlier run.
            table_->setItem(row, column, cell(QString()));
        }
        const int within = row % kRowsPerInstrument;
        if (within == 0) {
            // The heading stretches over all columns, as it holds the station, its device
            // information and in the end its verdict.
            table_->setSpan(row, 0, 1, kColumns);
            QFont bold = table_->item(row, kReading)->font();
            bold.setBold(true);
            table_->item(row, kReading)->setFont(bold);
            continue;
        }
        // Row 0 of a block is the heading, so row 1 holds the first quantity and the index is one
        // less.
        const auto quantity = kQuantities[static_cast<std::size_t>(within - 1)];
        table_->item(row, kReading)->setText(quantityName(quantity));
    }
    showRun();
}

void CalibrationView::showRun() {
    if (!haveRun_ && !presentRun_) {
        return; // the rows stay empty until the run has figures of its own
    }
    // A finished run is drawn from the copy in lastRun_, which ended() has completed; a run still
    // going is drawn from the calibrator's own data.
    const CalibrationRun& run = haveRun_ ? lastRun_ : calibrator_.run();
    const bool running = calibrator_.running();
    const Stage stage = calibrator_.stage();
    const bool settling =
        running && (stage == Stage::SettlingAsFound || stage == Stage::SettlingAsLeft);
    showColumns();
    // The calibrator may not have a result for each station yet; rows without one keep the text
    // they have.
    for (std::size_t index = 0; index < shown_.size() && index < run.instruments.size(); ++index) {
        const InstrumentResult& instrument = run.instruments[index];
        const int first = static_cast<int>(index) * kRowsPerInstrument;
        QString name = tr("站 %1").arg(instrument.station);
        if (!instrument.deviceInfo.isEmpty()) {
            name += QStringLiteral(" · ") + instrument.deviceInfo;
        }
        // The outcome is added to the heading only after the end. An aborted run shows its reason
        // on every instrument in place of a verdict, and an instrument that did not answer is said
        // to fail for that reason before its verdict is looked at.
        if (!running && haveRun_ && lastRun_.aborted) {
            name += QStringLiteral("  ") + abortText(*lastRun_.aborted);
        } else if (!running && haveRun_) {
            name += QStringLiteral("  ") + (!instrument.answered ? tr("无应答，不合格")
                                            : instrument.verdict == Verdict::Pass ? tr("合格")
                                                                                  : tr("不合格"));
        }
        table_->item(first, kReading)->setText(name);
        for (const Quantity quantity : kQuantities) {
            const auto q = static_cast<std::size_t>(quantity);
            const int row = first + 1 + static_cast<int>(q);
            if (settling) {
                const auto figures = calibrator_.settling(index, quantity);
                // The limits come from the tolerance and settling time of the run itself, not from
                // the form.
                const SettlingLimits limits =
                    settlingLimits(run.rule.tolerances[q], std::chrono::seconds(run.settleSeconds));
                table_->item(row, kSpread)
                    ->setText(
                        figures ? QStringLiteral("%1/%2").arg(valueText(quantity, figures->spread),
                                                              valueText(quantity, limits.spread))
                                : tr("读取中…"));
                table_->item(row, kSlope)
                    ->setText(figures ? QStringLiteral("%1/%2").arg(
                                            valueText(quantity, figures->slopePerSecond),
                                            valueText(quantity, limits.slopePerSecond))
                                      : QString());
                // The slope can fall as well as rise, so its size is compared: with a limit of
                // 0.02 per second, -0.03 is outside. Without figures the reading counts as not
                // settled, and the cells are red until both values are within their limits.
                const bool within = figures && figures->spread <= limits.spread &&
                                    std::fabs(figures->slopePerSecond) <= limits.slopePerSecond;
                for (const Column column : {kSpread, kSlope}) {
                    table_->item(row, column)
                        ->setForeground(within ? palette().text() : QBrush(QColor(0xc0, 0, 0)));
                }
            }
            // This quantity has no result so far. Its cells are emptied, and the figures below,
            // which need the result, are skipped.
            if (q >= instrument.readings.size()) {
                for (const Column column :
                     {kReference, kFound, kFoundError, kCorrection, kLeft, kLeftError}) {
                    table_->item(row, column)->setText(QString());
                }
                continue;
            }
            const ReadingResult& reading = instrument.readings[q];
            table_->item(row, kReference)
                ->setText(figureText(quantity, reading.asFound, reading.asFound.reference));
            table_->item(row, kFound)
                ->setText(figureText(quantity, reading.asFound, reading.asFound.reading));
            table_->item(row, kFoundError)->setText(errorText(quantity, reading.asFound));
            table_->item(row, kFoundU)->setText(uncertaintyText(quantity, reading.asFound));
            table_->item(row, kCorrection)
                ->setText(correctionText(reading, stage, running, run.adjusted));
            // There is no as-left comparison before the second settling is done, nor for a run in
            // which none was made, so these cells are empty.
            if (!reading.asLeft) {
                table_->item(row, kLeft)->setText(QString());
                table_->item(row, kLeftError)->setText(QString());
            } else {
                table_->item(row, kLeft)
                    ->setText(figureText(quantity, *reading.asLeft, reading.asLeft->reading));
                // A restored correction is said first, with the usual verdict beside it. Otherwise
                // an error that grew takes the place of the verdict, because the reading then
                // fails whatever the tolerance says. In all other cases the error and its verdict
                // stand alone.
                table_->item(row, kLeftError)
                    ->setText(reading.correction.restored
                                  ? errorText(quantity, *reading.asLeft) + tr(" 修正值已恢复")
                              : reading.errorGrew ? valueText(quantity, reading.asLeft->error) +
                                                        tr(" 误差变大，不合格")
                                                  : errorText(quantity, *reading.asLeft));
                table_->item(row, kLeftU)->setText(uncertaintyText(quantity, *reading.asLeft));
            }
        }
    }
}

void CalibrationView::ended(int endValue) {
    const auto end = static_cast<CalibrationEnd>(endValue);
    // The line goes back to the main window first, since neither showing nor storing the result
    // needs it.
    mainWindow_.lease().giveBack(LineHolder::Calibration);
    setRunning(false);
    write_->setEnabled(false);
    skip_->setEnabled(false);
    stage_->hide();
    showColumns();
    // A run that completed, or was aborted after it had begun, is kept. presentRun_ is tested
    // first: without it calibrator_.run() may still be an earlier run, whose aborted mark says
    // nothing about this one.
    if (end != CalibrationEnd::Completed && (!presentRun_ || !calibrator_.run().aborted)) {
        // Never started: nothing on the line, nothing to keep.
        showRun();
        say(endText(end));
        return;
    }
    lastRun_ = calibrator_.run();
    // The calibrator's copy is completed with what the form knows. The standard is the one noted
    // at the start; the operator and the details were locked with the form while the run was
    // going, so they are read now.
    lastRun_.standard = runStandard_;
    lastRun_.operatorName = identity_->operatorName();
    lastRun_.details = identity_->details();
    // Set before showRun(), which then draws lastRun_ and adds the verdicts to the headings.
    haveRun_ = true;
    showRun();
    QString text;
    if (lastRun_.aborted) {
        text = calibrator_.endNote().isEmpty() ? endText(end)
                                               : endText(end) + u' ' + calibrator_.endNote();
    } else {
        // Only Pass counts as passed, so the two conditional verdicts are among the rest: of five
        // instruments with two Pass and one ConditionalPass, the text says 2 passed and 3 did not.
        const auto passed = std::count_if(
            lastRun_.instruments.begin(), lastRun_.instruments.end(),
            [](const InstrumentResult& instrument) { return instrument.verdict == Verdict::Pass; });
        text = tr("校准完成：%1 台合格，%2 台不合格。")
                   .arg(passed)
                   .arg(static_cast<qsizetype>(lastRun_.instruments.size()) - passed);
    }
    if (lastRun_.standard.pastDue) {
        text += tr("标准器已过有效期，已如实记录。");
    }
    // Kept in a member because keepRun() may run several times, and each of its messages begins
    // with this text.
    endedText_ = text;
    keepRun();
}

// A record held by another tool for a moment is waited for: the run is kept once it is free.
void CalibrationView::keepRun() {
    // Without a record, and with none to wait for, the run is shown but gets no report number, so
    // writeCertificates() will refuse it.
    if (!store_.recording() && !store_.waitingForLock()) {
        say(endedText_ + tr("本次不保存调试记录。"));
        setRunning(false);
        return;
    }
    QString error;
    bool locked = false;
    // Three results are possible: the report numbers, no numbers because the record is locked, or
    // no numbers for a reason given in `error`. Only the lock leads to another attempt.
    const auto numbers = record::recordCalibration(store_, lastRun_, &error, &locked);
    if (!numbers && locked) {
        say(endedText_ + tr("调试记录正被其他程序占用，稍后保存…"));
        // No new run, and no certificate without its number, until this one is kept.
        start_->setEnabled(false);
        certificates_->setEnabled(false);
        // The timer is bound to this view, so an attempt still waiting is dropped if the view is
        // destroyed. lastRun_ must stay unchanged until then, which is why the start button is
        // disabled.
        QTimer::singleShot(record::kCalibrationRetryMs, this, &CalibrationView::keepRun);
        return;
    }
    QString text = endedText_;
    if (!numbers) {
        text += tr("无法保存到调试记录：%1").arg(error);
    } else if (lastRun_.aborted) {
        text += tr("已保存到调试记录（%1，不出证书）。").arg(abortText(*lastRun_.aborted));
        emit recorded();
    } else {
        reportNumbers_ = *numbers;
        text += tr("已保存到调试记录：%1。")
                    .arg(QStringList(numbers->begin(), numbers->end()).join(tr("、")));
        emit recorded();
    }
    // Enables the start button, and the certificate button where the run allows it, after a wait
    // for the lock may have disabled them.
    setRunning(false);
    say(text);
}

void CalibrationView::chooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("证书保存到文件夹"));
    // An empty folder means that the dialog was cancelled.
    if (!folder.isEmpty()) {
        writeCertificates(folder);
    }
}

bool CalibrationView::writeCertificates(const QString& folder) {
    // Returns without a message: the button is disabled in these cases, so this concerns a direct
    // call.
    if (!haveRun_ || lastRun_.aborted) {
        return false;
    }
    QString error;
    bool written = false;
    if (!reportNumbers_.empty()) {
        // The certificates are made from the stored record, found by its report numbers, and not
        // from the figures in the table. Success is a result that holds a value; otherwise `error`
        // has the reason for the status line.
        written = record::writeCertificates(store_.database(),
                                            record::identifiedNumbers(lastRun_, reportNumbers_),
                                            folder, &error)
                      .has_value();
    } else {
        // A report number is only ever given by a record.
        error = tr("本次没有保存调试记录，不出具证书");
    }
    say(written ? tr("证书已保存到 %1").arg(folder) : tr("无法生成证书：%1").arg(error));
    return written;
}

QString CalibrationView::statusText() const {
    return status_->text();
}

// Sets the buttons from two facts: whether a run is going, and whether a finished one can have
// certificates. It is called again whenever haveRun_ or the storing of the run has changed what is
// allowed.
void CalibrationView::setRunning(bool running) {
    // What the run was started with stays as it is until it ends.
    form_->setEnabled(!running);
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    // lastRun_ is looked at only when haveRun_ says that it belongs to the latest run.
    certificates_->setEnabled(!running && haveRun_ && !lastRun_.aborted);
    // Write and skip are switched off here but not on: during a run they wait for the calibrator's
    // proposals.
    if (!running) {
        write_->setEnabled(false);
        skip_->setEnabled(false);
    }
}

void CalibrationView::say(const QString& text) {
    status_->setText(text);
}

} // namespace kt::calibration
