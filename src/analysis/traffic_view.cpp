#include "traffic_view.h"

#include "analysis/pictured_scroll_bar.h"
#include "analysis/stamped_line.h"
#include "analysis/traffic_cell_delegate.h"
#include "analysis/traffic_table.h"
#include "core/messages.h"
#include "exchange/outcome_text.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kt {

namespace {

constexpr exchange::Outcome kOutcomes[] = {
    exchange::Outcome::Ok,           exchange::Outcome::CrcError,
    exchange::Outcome::WrongStation, exchange::Outcome::WrongFunction,
    exchange::Outcome::Exception,    exchange::Outcome::Short,
    exchange::Outcome::NoReply,
};

} // namespace

TrafficView::TrafficView(const traffic::TrafficLog& log, MessageSink& messages, QWidget* parent)
    : QWidget(parent), log_(log), messages_(messages), model_(log), filter_(new QComboBox),
      counts_(new StampedLine), save_(new QPushButton(tr("保存为CSV…"))), table_(new TrafficTable) {
    setObjectName(QStringLiteral("trafficView"));
    filter_->setObjectName(QStringLiteral("trafficFilter"));
    counts_->setObjectName(QStringLiteral("trafficCounts"));
    save_->setObjectName(QStringLiteral("trafficSave"));
    table_->setObjectName(QStringLiteral("trafficTable"));

    filter_->addItem(tr("全部"));
    for (exchange::Outcome outcome : kOutcomes) {
        filter_->addItem(exchange::outcomeWords(outcome), static_cast<int>(outcome));
    }
    connect(filter_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant outcome = filter_->itemData(index);
        model_.setFilter(outcome.isValid()
                             ? std::optional(static_cast<exchange::Outcome>(outcome.toInt()))
                             : std::nullopt);
    });
    connect(save_, &QPushButton::clicked, this, &TrafficView::chooseFileAndSave);

    table_->setModel(&model_);
    table_->setItemDelegate(new TrafficCellDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // One height for every row: the view never measures a row's contents.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // By pixels: following the newest row moves what is on the screen by exactly the rows
    // added, which the view then copies rather than paints.
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The scroll bars change with every batch of rows. They lay a kept picture of themselves,
    // and paint all of their area, so what lies behind them need not be painted first.
    table_->setVerticalScrollBar(new PicturedScrollBar(Qt::Vertical));
    table_->setHorizontalScrollBar(new PicturedScrollBar(Qt::Horizontal));
    table_->verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    table_->horizontalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Wide enough for a request, a reply of ten registers and the longest outcome.
    const QString hexByte = QStringLiteral("00 ");
    const int columnWidths[] = {
        fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.000 ")),
        fontMetrics().horizontalAdvance(QStringLiteral("读设备信息 ")),
        fontMetrics().horizontalAdvance(QStringLiteral("站号 ")),
        fontMetrics().horizontalAdvance(hexByte.repeated(8)),
        fontMetrics().horizontalAdvance(hexByte.repeated(25)),
        fontMetrics().horizontalAdvance(QStringLiteral("异常应答 02 非法数据地址 ")),
    };
    for (int column = 0; column < static_cast<int>(std::size(columnWidths)); ++column) {
        table_->setColumnWidth(column, columnWidths[column] + 8);
    }

    auto* copy = new QAction(table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &TrafficView::copySelectedRows);
    table_->addAction(copy);

    connect(&model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        const QScrollBar* bar = table_->verticalScrollBar();
        atNewest_ = bar->value() >= bar->maximum();
    });
    connect(&model_, &traffic::TrafficModel::synced, this, [this] {
        showCounts();
        followNewest();
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("结果：")));
    bar->addWidget(filter_);
    bar->addSpacing(12);
    bar->addWidget(counts_, 1);
    bar->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(table_);
}

void TrafficView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    atNewest_ = true;
    model_.setLive(true);
    showCounts();
}

void TrafficView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.setLive(false);
}

void TrafficView::followNewest() {
    if (atNewest_) {
        table_->scrollToBottom();
    }
}

void TrafficView::showCounts() {
    const traffic::Store& store = log_.store();
    QStringList parts{tr("共 %1 条").arg(store.appended())};
    for (exchange::Outcome outcome : kOutcomes) {
        parts << QStringLiteral("%1 %2")
                     .arg(exchange::outcomeWords(outcome))
                     .arg(store.count(outcome));
    }
    counts_->setText(parts.join(QStringLiteral("   ")));
    counts_->setToolTip(parts.join(u'\n'));
}

QString TrafficView::selectedRowsText() const {
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& row : rows) {
        QStringList cells;
        for (int column = 0; column < model_.columnCount(); ++column) {
            cells << model_.index(row.row(), column).data().toString();
        }
        lines << cells.join(u'\t');
    }
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

void TrafficView::copySelectedRows() {
    const QString text = selectedRowsText();
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

bool TrafficView::saveAs(const QString& path) {
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && file.write(model_.csv()) >= 0 && file.commit();
    if (!saved) {
        messages_.showMessage({tr("无法保存通信记录到 %1：%2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()),
                               messages::kOpenFailureTitle, true});
    }
    return saved;
}

void TrafficView::chooseFileAndSave() {
    const QString suggested = QDir::home().filePath(
        tr("通信记录-%1.csv")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    const QString path =
        QFileDialog::getSaveFileName(this, tr("保存通信记录"), suggested, tr("CSV 文件 (*.csv)"));
    if (!path.isEmpty()) {
        saveAs(path);
    }
}

} // namespace kt
