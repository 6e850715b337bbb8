/*
 * Turns the operator's choices into a FindPlan, hands it to the finder and shows what comes back
 * through its found, progressed and ended signals. startSearch() checks the input, takes the
 * line's lease and switches the buttons; searchEnded() gives the lease back and switches them
 * again. Between the two, stopSearch() only passes on a wish to stop. finds_ and the table grow
 * together, so a row number is also an index into finds_, which useRow() and the CSV export rely
 * on.
 */
#include "ui/find_view.h"

#include "controller/line_access.h"
#include "controller/line_lease.h"
#include "find/find_csv.h"
#include "find/finder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kt::find {

namespace {

// The table's columns from left to right, in the order of the header labels. kColumns stands last
// and so equals their number, 5.
enum Column { kStation, kBaud, kInfo, kAnswer, kUse, kColumns };

} // namespace

FindView::FindView(Finder& finder, LineAccess& mainWindow, QWidget* parent)
    : QWidget(parent), finder_(finder), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("findView"));
    quick_ = new QRadioButton(tr("快速查找（各波特率读地址）"));
    full_ = new QRadioButton(tr("全面扫描 地址:"));
    full_->setObjectName(QStringLiteral("findFull"));
    quick_->setChecked(true);
    stations_ = new QLineEdit(QStringLiteral("1-247"));
    stations_->setObjectName(QStringLiteral("findStations"));
    stopAtFirst_ = new QCheckBox(tr("找到第一台即停止"));
    start_ = new QPushButton(tr("开始查找"));
    start_->setObjectName(QStringLiteral("findStart"));
    stop_ = new QPushButton(tr("停止"));
    stop_->setObjectName(QStringLiteral("findStop"));
    save_ = new QPushButton(tr("保存为CSV…"));
    progress_ = new QProgressBar;
    progressText_ = new QLabel;
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("findStatus"));
    status_->setWordWrap(true);
    table_ = new QTableWidget(0, kColumns);
    table_->setHorizontalHeaderLabels({tr("地址"), tr("波特率"), tr("设备信息"), tr("应答"), {}});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    QHeaderView* header = table_->horizontalHeader();
    for (const int column : {kStation, kBaud, kUse}) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    header->setSectionResizeMode(kInfo, QHeaderView::Stretch);
    header->setSectionResizeMode(kAnswer, QHeaderView::Stretch);

    auto* modes = new QGridLayout;
    modes->addWidget(quick_, 0, 0, 1, 2);
    modes->addWidget(full_, 1, 0);
    modes->addWidget(stations_, 1, 1);
    auto* rates = new QHBoxLayout;
    rates->addWidget(new QLabel(tr("波特率:")));
    // Box i stands for rate i here and again in startSearch(), so toolBaudRates() must hold at
    // least as many rates as bauds_ has boxes and keep their order.
    const std::vector<int>& offered = toolBaudRates();
    for (std::size_t i = 0; i < bauds_.size(); ++i) {
        bauds_[i] = new QCheckBox(QString::number(offered[i]));
        bauds_[i]->setChecked(true);
        rates->addWidget(bauds_[i]);
    }
    rates->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stopAtFirst_);
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(save_);
    // The controls were made without a parent; adding the nested layouts to the one installed on
    // this view makes them its children, which it then deletes.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(rates);
    layout->addLayout(buttons);
    layout->addWidget(progress_);
    layout->addWidget(progressText_);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);

    connect(start_, &QPushButton::clicked, this, &FindView::startSearch);
    connect(stop_, &QPushButton::clicked, this, &FindView::stopSearch);
    connect(save_, &QPushButton::clicked, this, &FindView::chooseCsvFile);
    connect(&finder_, &Finder::found, this, &FindView::addRow);
    connect(&finder_, &Finder::progressed, this, &FindView::showProgress);
    connect(&finder_, &Finder::ended, this, &FindView::searchEnded);
    // A recall of the finder's lease only asks the search to stop. The lease itself goes back in
    // searchEnded(), once the finder reports its end.
    connect(&mainWindow_.lease(), &LineLease::recalled, this, [this](LineHolder holder) {
        if (holder == LineHolder::Finder) {
            stopSearch();
        }
    });
    setRunning(false);
    say(tr("在主窗口选择并打开串口后，按“开始查找”。"));
}

void FindView::startSearch() {
    if (finder_.running()) {
        return;
    }
    FindPlan plan;
    // Only ticked rates may enter the plan, whatever a new FindPlan starts with.
    plan.bauds.clear();
    for (std::size_t i = 0; i < bauds_.size(); ++i) {
        if (bauds_[i]->isChecked()) {
            plan.bauds.push_back(toolBaudRates()[i]);
        }
    }
    if (plan.bauds.empty()) {
        say(tr("请至少选择一个波特率。"));
        return;
    }
    // Without a full scan, plan.stations stays unset, which is how the progress format and
    // searchEnded() recognise the quick find.
    if (full_->isChecked()) {
        plan.stations = parseStationRange(stations_->text());
        if (!plan.stations) {
            say(tr("地址范围有误，应为 1-247 之内，如 1-247 或 5-20。"));
            return;
        }
    }
    plan.stopAtFirstFind = stopAtFirst_->isChecked();
    // Taken after the input checks, so that their early returns have no lease to give back. An
    // empty text means the lease was granted.
    if (const QString refusal = mainWindow_.lease().take(LineHolder::Finder); !refusal.isEmpty()) {
        say(refusal);
        return;
    }
    // Cleared only now, so that a refused start leaves the previous results on show. Both go
    // together to keep rows and indexes equal.
    finds_.clear();
    table_->setRowCount(0);
    progress_->setRange(0, totalSteps(plan));
    progress_->setValue(0);
    progress_->setFormat(plan.stations ? tr("%v / %m 站") : tr("%v / %m 个波特率"));
    // Comes before start(), so that an end reported from within start() is not overwritten by the
    // running state.
    setRunning(true);
    say(tr("正在查找…（主窗口的命令暂不可用）"));
    if (!finder_.start(plan)) {
        mainWindow_.lease().giveBack(LineHolder::Finder);
        setRunning(false);
    }
}

// Leaves the buttons and the lease alone: they change when the finder's ended signal arrives.
void FindView::stopSearch() {
    finder_.stop();
}

void FindView::addRow(const Found& find) {
    finds_.push_back(find);
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, kStation, new QTableWidgetItem(QString::number(find.station)));
    table_->setItem(row, kBaud, new QTableWidgetItem(QString::number(find.baud)));
    table_->setItem(row, kInfo, new QTableWidgetItem(find.deviceInfo));
    table_->setItem(row, kAnswer, new QTableWidgetItem(answerText(find)));
    auto* use = new QPushButton(tr("使用"));
    use->setObjectName(QStringLiteral("findUse%1").arg(row));
    // Rows found during a search start disabled; setRunning(false) enables them at its end.
    use->setEnabled(!finder_.running());
    // The captured number stays right because rows are only appended, or all removed together when
    // a new search starts.
    connect(use, &QPushButton::clicked, this, [this, row] { useRow(row); });
    table_->setCellWidget(row, kUse, use);
}

void FindView::showProgress(const FindProgress& progress) {
    progress_->setValue(progress.done);
    // Rounds up to whole seconds: 1001 gives 2000 / 1000 = 2, 1000 gives 1999 / 1000 = 1, and 0
    // stays 0.
    const auto seconds = (progress.left.count() + 999) / 1000;
    progressText_->setText(tr("剩余约 %1 秒，已找到 %2 台").arg(seconds).arg(progress.finds));
}

void FindView::searchEnded(FindEnd end) {
    mainWindow_.lease().giveBack(LineHolder::Finder);
    setRunning(false);
    QString text = endText(end);
    // Several instruments answering the address read at once garble each other's replies: no
    // address can be read from the line, and such a row is no instrument found.
    const auto severalAtOnce = std::count_if(finds_.begin(), finds_.end(), [](const Found& find) {
        return find.answer == Answer::SeveralAtOnce;
    });
    if (end != FindEnd::NotOpen) {
        // With three rows, one of them SeveralAtOnce, the text says 2. The cast keeps the
        // subtraction signed.
        text += tr("，找到 %1 台。").arg(static_cast<qsizetype>(finds_.size()) - severalAtOnce);
    }
    // Asks the finder's plan and not the radio buttons, which stay enabled and may have been
    // changed during the search. A full scan gets no such advice, since it is what the advice
    // recommends.
    if (severalAtOnce > 0 && !finder_.plan().stations) {
        text +=
            tr("多台仪表同时应答了读地址，应答互相叠加，读不出地址：请用全面扫描逐个地址查找。");
    }
    say(text);
}

void FindView::useRow(int row) {
    // The row may come from any caller, so it is checked against finds_ before it becomes an
    // index. A running search is refused here too, since a direct call bypasses the disabled
    // button.
    if (row < 0 || row >= static_cast<int>(finds_.size()) || finder_.running()) {
        return;
    }
    const Found& find = finds_[static_cast<std::size_t>(row)];
    mainWindow_.useStation(find.station, find.baud);
}

void FindView::chooseCsvFile() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("保存查找结果"), QString(), tr("CSV 文件 (*.csv)"));
    // The path is empty when the operator cancels the dialog; nothing is written or said then.
    if (!path.isEmpty()) {
        saveCsv(path);
    }
}

bool FindView::saveCsv(const QString& path) {
    QSaveFile file(path);
    // With a byte order mark, so that a spreadsheet reads the Chinese text as UTF-8.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + findsCsv(finds_).toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // open or a short write leaves an existing file as it was. The order matters: each step runs
    // only if the one before succeeded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        say(tr("无法保存 %1：%2").arg(path, file.errorString()));
        return false;
    }
    say(tr("已保存 %1").arg(path));
    return true;
}

QString FindView::statusText() const {
    return status_->text();
}

void FindView::setRunning(bool running) {
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    // Matters at the end of a search, when the rows added meanwhile become usable; at its start
    // the table has just been emptied.
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (QWidget* use = table_->cellWidget(row, kUse)) {
            use->setEnabled(!running);
        }
    }
}

void FindView::say(const QString& text) {
    status_->setText(text);
}

} // namespace kt::find
