#include "traffic_view.h"

#include "analysis/traffic_cell_delegate.h"
#include "analysis/traffic_csv.h"
#include "analysis/traffic_layout.h"
#include "core/messages.h"
#include "exchange/outcome_text.h"
#include "exchange/purposes.h"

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
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kt {

using traffic::kOutcomes;

TrafficView::TrafficView(const traffic::TrafficLog& log, MessageSink& messages, QWidget* parent)
    : QWidget(parent), log_(log), messages_(messages), model_(log), filter_(new QComboBox),
      countsArea_(new QWidget), counts_(new QLabel(countsArea_)),
      save_(new QPushButton(tr("保存为CSV…"))), hoursButton_(new QPushButton(tr("每小时计数"))),
      saveHours_(new QPushButton(tr("保存每小时计数…"))), hours_(new QTableWidget),
      table_(new TrafficTable) {
    setObjectName(QStringLiteral("trafficView"));
    filter_->setObjectName(QStringLiteral("trafficFilter"));
    counts_->setObjectName(QStringLiteral("trafficCounts"));
    save_->setObjectName(QStringLiteral("trafficSave"));
    table_->setObjectName(QStringLiteral("trafficTable"));

    filter_->addItem(tr("全部"));
    for (exchange::Outcome outcome : exchange::kOutcomes) {
        filter_->addItem(exchange::outcomeWords(outcome), static_cast<int>(outcome));
    }
    connect(filter_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant outcome = filter_->itemData(index);
        model_.setFilter(outcome.isValid()
                             ? std::optional(static_cast<exchange::Outcome>(outcome.toInt()))
                             : std::nullopt);
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        const QString path = chooseCsvFile(tr("保存通信记录"), tr("通信记录-%1.csv"));
        if (!path.isEmpty()) {
            saveAs(path);
        }
    });
    hoursButton_->setObjectName(QStringLiteral("trafficHoursShown"));
    hoursButton_->setCheckable(true);
    connect(hoursButton_, &QPushButton::toggled, this, &TrafficView::setHoursShown);
    saveHours_->setObjectName(QStringLiteral("trafficHoursSave"));
    connect(saveHours_, &QPushButton::clicked, this, [this] {
        const QString path = chooseCsvFile(tr("保存每小时计数"), tr("每小时计数-%1.csv"));
        if (!path.isEmpty()) {
            saveHoursAs(path);
        }
    });
    hours_->setObjectName(QStringLiteral("trafficHours"));
    QStringList hourHeader{tr("开始时间"), tr("读取")};
    for (exchange::Outcome outcome : kOutcomes) {
        hourHeader << exchange::outcomeWords(outcome);
    }
    hours_->setColumnCount(static_cast<int>(hourHeader.size()));
    hours_->setHorizontalHeaderLabels(hourHeader);
    hours_->verticalHeader()->hide();
    hours_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hours_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A few hours in view; a burn-in of days scrolls.
    hours_->setMaximumHeight(hours_->horizontalHeader()->sizeHint().height() +
                             8 * (hours_->fontMetrics().height() + 6));
    hours_->hide();
    saveHours_->hide();

    table_->setModel(&model_);
    table_->setItemDelegate(new TrafficCellDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setWordWrap(false);
    // Its texts are hex bytes, times, numbers and a few words: laid out without shaping.
    QFont font = table_->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    table_->setFont(font);
    table_->verticalHeader()->hide();
    // One height for every row: the view never measures a row's contents.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    // By pixels: following the newest row moves what is on the screen by exactly the rows
    // added, which the view then copies rather than paints.
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The columns share the table's width, which the second window's least width has room
    // for; the table sets their widths and never scrolls sideways.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style paints all of a scroll bar's area, so that what lies behind the one that moves
    // with every batch of rows need not be painted first.
    table_->verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    spanColumns();

    auto* copy = new QAction(table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &TrafficView::copySelectedRows);
    table_->addAction(copy);

    // Following the newest row: whatever makes the rows taller than the table (new rows, the
    // counts taking another line) keeps it at the end, until the operator scrolls back.
    QScrollBar* rows = table_->verticalScrollBar();
    connect(rows, &QScrollBar::rangeChanged, this, [this, rows](int, int maximum) {
        if (atNewest_) {
            rows->setValue(maximum);
        }
    });
    connect(rows, &QScrollBar::valueChanged, this,
            [this, rows](int value) { atNewest_ = value >= rows->maximum(); });
    connect(&model_, &traffic::TrafficModel::synced, this, &TrafficView::showCounts);
    connect(&model_, &traffic::TrafficModel::synced, this, &TrafficView::showHours);

    // The counts take lines of their own, as many as the tab's width needs. The label stands in
    // an area of the layout whose height only the number of lines changes: a new text changes
    // the label's size hint, which would otherwise have the second window laid out and painted
    // again whole, once a second.
    countsArea_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // It paints its own background, so that a change of its text paints nothing behind it.
    counts_->setAutoFillBackground(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("结果：")));
    bar->addWidget(filter_);
    bar->addStretch(1);
    bar->addWidget(hoursButton_);
    bar->addWidget(saveHours_);
    bar->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(countsArea_);
    layout->addWidget(hours_);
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

void TrafficView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showCounts();
}

// Each column's width for its longest text and its title; the request, the reply and the
// outcome may be narrowed to a few characters, the reply taking any room left over.
void TrafficView::spanColumns() {
    const QFontMetrics cells = table_->fontMetrics();
    const QFontMetrics titles = table_->horizontalHeader()->fontMetrics();
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 1;
    const int titleMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 1;
    const auto widthFor = [&](int column, const QString& text) {
        const QString title = model_.headerData(column, Qt::Horizontal).toString();
        return std::max(cells.horizontalAdvance(text) + cellMargin,
                        titles.horizontalAdvance(title) + titleMargin);
    };
    const auto fixed = [&](int column, const QString& longest) {
        const int width = widthFor(column, longest);
        return traffic::ColumnSpan{width, width};
    };
    const auto widest = [&](const QStringList& texts) {
        return *std::max_element(texts.begin(), texts.end(),
                                 [&](const QString& a, const QString& b) {
                                     return cells.horizontalAdvance(a) < cells.horizontalAdvance(b);
                                 });
    };
    QStringList purposes;
    for (const exchange::PurposeFacts& facts : exchange::allPurposes()) {
        purposes << exchange::purposeWords(facts.purpose);
    }
    QStringList outcomeWords;
    for (exchange::Outcome outcome : exchange::kOutcomes) {
        outcomeWords << exchange::outcomeWords(outcome);
    }
    QStringList exceptions;
    exchange::Ended exceptionReply;
    exceptionReply.outcome = exchange::Outcome::Exception;
    for (int code = 1; code <= 0xFF; ++code) {
        exceptionReply.exceptionCode = static_cast<std::uint8_t>(code);
        exceptions << exchange::outcomeDescription(exceptionReply);
    }
    const QString hexByte = QStringLiteral("00 ");
    const QString fewBytes = QStringLiteral("00 00…");
    // A request, a reply of ten registers and the longest outcome whole.
    table_->setColumnSpans(
        {
            fixed(traffic::TrafficModel::Time, QStringLiteral("00:00:00.000")),
            fixed(traffic::TrafficModel::Purpose, widest(purposes)),
            fixed(traffic::TrafficModel::Station, QStringLiteral("000")),
            {widthFor(traffic::TrafficModel::Request, hexByte.repeated(8).trimmed()),
             widthFor(traffic::TrafficModel::Request, fewBytes)},
            {widthFor(traffic::TrafficModel::Reply, hexByte.repeated(25).trimmed()),
             widthFor(traffic::TrafficModel::Reply, fewBytes)},
            {widthFor(traffic::TrafficModel::Outcome, widest(outcomeWords + exceptions)),
             widthFor(traffic::TrafficModel::Outcome, widest(outcomeWords))},
            fixed(traffic::TrafficModel::RoundTrip, QStringLiteral("00000.0")),
        },
        traffic::TrafficModel::Reply);
}

void TrafficView::showCounts() {
    const traffic::Store& store = log_.store();
    QStringList parts{tr("共 %1 条").arg(store.appended())};
    for (exchange::Outcome outcome : exchange::kOutcomes) {
        parts << QStringLiteral("%1 %2")
                     .arg(exchange::outcomeWords(outcome))
                     .arg(store.count(outcome));
    }
    if (counts_->font() != partsFont_) {
        partsFont_ = counts_->font();
        partWidths_.clear();
    }
    const QFontMetricsF metrics(partsFont_);
    QHash<QString, double> widths;
    const QString lines = traffic::packLines(parts, QStringLiteral("   "), countsArea_->width(),
                                             [&](const QString& part) {
                                                 const auto known = partWidths_.constFind(part);
                                                 const double width =
                                                     known != partWidths_.cend()
                                                         ? *known
                                                         : metrics.horizontalAdvance(part);
                                                 widths.insert(part, width);
                                                 return width;
                                             })
                              .join(u'\n');
    partWidths_ = std::move(widths);
    if (lines == counts_->text() && counts_->width() == countsArea_->width()) {
        return;
    }
    const bool moreOrFewerLines = lines.count(u'\n') != counts_->text().count(u'\n');
    counts_->setText(lines);
    counts_->setToolTip(parts.join(u'\n'));
    if (moreOrFewerLines || countsArea_->height() != counts_->height()) {
        countsArea_->setFixedHeight(counts_->sizeHint().height());
    }
    counts_->resize(countsArea_->width(), countsArea_->height());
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

void TrafficView::setHoursShown(bool shown) {
    hoursButton_->setChecked(shown);
    hours_->setVisible(shown);
    saveHours_->setVisible(shown);
    showHours();
}

// Each hour's row as its counts change; the rows of hours gone by change no more.
void TrafficView::showHours() {
    if (hours_->isHidden()) {
        return;
    }
    const std::deque<traffic::HourCounts>& hours = log_.store().hours();
    const int known = hours_->rowCount();
    hours_->setRowCount(static_cast<int>(hours.size()));
    for (int row = std::max(0, known - 1); row < hours_->rowCount(); ++row) {
        const traffic::HourCounts& hour = hours[static_cast<std::size_t>(row)];
        QStringList texts{
            QDateTime::fromMSecsSinceEpoch(hour.fromMs).toString(QStringLiteral("MM-dd hh:mm")),
            QString::number(hour.reads)};
        for (exchange::Outcome outcome : kOutcomes) {
            texts << QString::number(hour.count(outcome));
        }
        for (int column = 0; column < texts.size(); ++column) {
            if (hours_->item(row, column) == nullptr) {
                hours_->setItem(row, column, new QTableWidgetItem);
            }
            hours_->item(row, column)->setText(texts[column]);
        }
    }
}

bool TrafficView::saveAs(const QString& path) {
    return writeFile(path, model_.csv());
}

bool TrafficView::saveHoursAs(const QString& path) {
    return writeFile(path, traffic::hourCountsCsv(log_.store().hours()).toUtf8());
}

bool TrafficView::writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0 && file.commit();
    if (!saved) {
        messages_.showMessage({tr("无法保存通信记录到 %1：%2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()),
                               messages::kOpenFailureTitle, true});
    }
    return saved;
}

QString TrafficView::chooseCsvFile(const QString& title, const QString& name) {
    const QString suggested = QDir::home().filePath(
        name.arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    return QFileDialog::getSaveFileName(this, title, suggested, tr("CSV 文件 (*.csv)"));
}

} // namespace kt
