#include "trend_view.h"

#include "operations/register_table.h"
#include "trend/column_reduction.h"
#include "trend/readings_csv.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kt::trend {

namespace {

// The rows the view shows at first: the four readings.
constexpr int kFirstShownRows = 4;
// A frame of a 60 Hz screen: redraws wait for it, so that a burst of reads draws once.
constexpr int kFrameMs = 16;
// While following: the least and the longest a redraw waits for more reads (ten redraws a
// second are smooth to the eye and leave the polling its time), and how often the figures
// change.
constexpr TimeMs kLeastFollowingWaitMs = 100;
constexpr TimeMs kLongestFollowingWaitMs = 250;
constexpr int kFiguresFollowingMs = 500;
// The least span the time axis shows, so that a session of one read still has a width.
constexpr TimeMs kLeastSpanMs = 10'000;
// The most write marks drawn in one view (the latest ones).
constexpr std::size_t kMostWriteMarks = 100;
// The failure band's height, as a share of the plot's.
constexpr double kFailureBandShare = 0.04;

const std::array<QColor, kSeriesCount> kSeriesColours{
    QColor(0xd6, 0x27, 0x28), QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
    QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
    QColor(0x17, 0xbe, 0xcf)};

const QColor kFailureColour(220, 30, 30, 110);
const QColor kWriteColour(0, 120, 0);
const std::array<QColor, 2> kMarkerColours{QColor(30, 30, 200), QColor(200, 30, 200)};

double axisSeconds(TimeMs at) {
    return static_cast<double>(at) / 1000.0;
}
TimeMs epochMs(double seconds) {
    return static_cast<TimeMs>(std::llround(seconds * 1000.0));
}

TimeMs followedLength(FollowedSpan span) {
    switch (span) {
    case FollowedSpan::LastMinute:
        return 60'000;
    case FollowedSpan::LastTenMinutes:
        return 600'000;
    case FollowedSpan::LastHour:
        return 3'600'000;
    case FollowedSpan::WholeSession:
        break;
    }
    return 0;
}

// The series' name in the window's words: its row label and unit.
QString seriesName(int row) {
    const QString unit = registerUnit(row);
    return unit.isEmpty() ? registerLabel(row)
                          : QStringLiteral("%1 (%2)").arg(registerLabel(row), unit);
}

// The units of the register table, each once, in row order.
QStringList tableUnits() {
    QStringList units;
    for (int row = 0; row < kSeriesCount; ++row) {
        if (!units.contains(registerUnit(row))) {
            units << registerUnit(row);
        }
    }
    return units;
}

// Value axes take turns left and right of the plot, so that the plot keeps its width.
QCPAxis::AxisType axisSide(int index) {
    return index % 2 == 0 ? QCPAxis::atLeft : QCPAxis::atRight;
}

QString figureText(double value, int decimals) {
    return std::isnan(value) ? QStringLiteral("—") : QString::number(value, 'f', decimals);
}

enum FigureColumn {
    SeriesColumn,
    LastColumn,
    MinimumColumn,
    MaximumColumn,
    MeanColumn,
    DeviationColumn,
    SlopeColumn,
    FigureColumns
};

QTableWidget* figureTable(QWidget* parent, const QString& objectName) {
    auto* table = new QTableWidget(kSeriesCount, FigureColumns, parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(
        {TrendView::tr("曲线"), TrendView::tr("最新"), TrendView::tr("最小"), TrendView::tr("最大"),
         TrendView::tr("平均"), TrendView::tr("标准差"), TrendView::tr("斜率/分")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(false);
    // The figures' columns share the width whatever they hold, so that a new figure never lays
    // the table out again.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(SeriesColumn, QHeaderView::ResizeToContents);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < kSeriesCount; ++row) {
        for (int column = 0; column < FigureColumns; ++column) {
            table->setItem(row, column, new QTableWidgetItem);
        }
        // The label alone: the unit is on the plot's axis and in its legend.
        table->item(row, SeriesColumn)->setText(registerLabel(row));
        table->item(row, SeriesColumn)->setToolTip(seriesName(row));
        table->item(row, SeriesColumn)->setForeground(kSeriesColours[row]);
    }
    return table;
}

void fillFigureRow(QTableWidget* table, int row, const std::optional<SpanStatistics>& figures) {
    const int decimals = registerRow(row).decimals;
    const auto text = [&](double SpanStatistics::*figure, int extra) {
        return figures ? figureText((*figures).*figure, decimals + extra) : QString();
    };
    table->item(row, LastColumn)->setText(text(&SpanStatistics::last, 0));
    table->item(row, MinimumColumn)->setText(text(&SpanStatistics::minimum, 0));
    table->item(row, MaximumColumn)->setText(text(&SpanStatistics::maximum, 0));
    table->item(row, MeanColumn)->setText(text(&SpanStatistics::mean, 1));
    table->item(row, DeviationColumn)->setText(text(&SpanStatistics::standardDeviation, 1));
    table->item(row, SlopeColumn)->setText(text(&SpanStatistics::slopePerMinute, 1));
}

} // namespace

TrendView::TrendView(TrendRecorder& readings, QWidget* parent)
    : QWidget(parent), readings_(readings) {
    setObjectName(QStringLiteral("trendView"));
    buildPlot();
    buildControls();
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, &TrendView::redraw);
    readings_.setChanged([this] {
        if (!following() || earlier_) {
            return;
        }
        if (!isVisible()) {
            dirty_ = true;
            return;
        }
        scheduleFollowingRedraw();
    });
    earlierPartDue_.setSingleShot(true);
    connect(&earlierPartDue_, &QTimer::timeout, this, &TrendView::loadEarlierPart);
    figuresDue_.setSingleShot(true);
    figuresDue_.setInterval(kFiguresFollowingMs);
    connect(&figuresDue_, &QTimer::timeout, this, &TrendView::fillFigures);
    placeValueAxes();
}

TrendView::~TrendView() {
    readings_.setChanged(nullptr);
}

void TrendView::buildPlot() {
    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("trendPlot"));
    plot_->setNoAntialiasingOnDrag(true);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->axisRect()->setRangeDrag(Qt::Horizontal);
    plot_->axisRect()->setRangeZoom(Qt::Horizontal);
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    ticker->setDateTimeSpec(Qt::LocalTime);
    plot_->xAxis->setTicker(ticker);
    plot_->xAxis->setLabel(tr("时间"));
    plot_->legend->setVisible(true);
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

    const QStringList units = tableUnits();
    for (int index = 0; index < units.size(); ++index) {
        QCPAxis* axis = index == 0   ? plot_->yAxis
                        : index == 1 ? plot_->yAxis2
                                     : plot_->axisRect()->addAxis(axisSide(index));
        axis->setLabel(units[index].isEmpty() ? tr("无单位") : units[index]);
        unitAxes_.push_back(axis);
    }
    for (int row = 0; row < kSeriesCount; ++row) {
        QCPAxis* axis = plot_->axisRect()->addAxis(axisSide(row));
        axis->setLabel(seriesName(row));
        axis->setLabelColor(kSeriesColours[row]);
        axis->setTickLabelColor(kSeriesColours[row]);
        axis->setBasePen(QPen(kSeriesColours[row]));
        seriesAxes_[row] = axis;
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, unitAxes_[0]);
        graph->setName(seriesName(row));
        graph->setPen(QPen(kSeriesColours[row], 1));
        graph->setAntialiased(false);
        // The points are reduced to pixel columns already.
        graph->setAdaptiveSampling(false);
        graphs_[row] = graph;
    }
    failureAxis_ = plot_->axisRect()->addAxis(QCPAxis::atRight);
    failureAxis_->setVisible(false);
    failureAxis_->setRange(0, 1.0 / kFailureBandShare);
    failureBand_ = plot_->addGraph(plot_->xAxis, failureAxis_);
    failureBand_->setName(tr("读取失败"));
    failureBand_->setPen(Qt::NoPen);
    failureBand_->setBrush(kFailureColour);
    failureBand_->setAdaptiveSampling(false);
    for (std::size_t index = 0; index < markerLines_.size(); ++index) {
        auto* line = new QCPItemLine(plot_);
        line->setPen(QPen(kMarkerColours[index], 1.5, Qt::DashLine));
        for (QCPItemPosition* end : {line->start, line->end}) {
            end->setTypeX(QCPItemPosition::ptPlotCoords);
            end->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        line->setVisible(false);
        markerLines_[index] = line;
    }

    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { rangeChangedByOperator(); });
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this] { follow(); });
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::RightButton) {
            placeMarkerAt(plot_->xAxis->pixelToCoord(event->position().x()));
        }
    });
}

void TrendView::buildControls() {
    spanChoice_ = new QComboBox(this);
    spanChoice_->setObjectName(QStringLiteral("trendSpan"));
    spanChoice_->addItems(
        {tr("最近 1 分钟"), tr("最近 10 分钟"), tr("最近 1 小时"), tr("整个会话")});
    spanChoice_->setCurrentIndex(static_cast<int>(followedSpan_));
    connect(spanChoice_, &QComboBox::activated, this,
            [this](int index) { setFollowedSpan(static_cast<FollowedSpan>(index)); });

    axesChoice_ = new QComboBox(this);
    axesChoice_->setObjectName(QStringLiteral("trendAxes"));
    axesChoice_->addItems({tr("每种单位一个纵轴"), tr("每条曲线各自量程")});
    connect(axesChoice_, &QComboBox::activated, this,
            [this](int index) { setValueAxes(static_cast<ValueAxes>(index)); });

    pauseButton_ = new QPushButton(tr("暂停"), this);
    pauseButton_->setObjectName(QStringLiteral("trendPause"));
    pauseButton_->setCheckable(true);
    connect(pauseButton_, &QPushButton::toggled, this, &TrendView::setPaused);
    auto* followButton = new QPushButton(tr("跟随"), this);
    followButton->setToolTip(tr("回到跟随最新读数（在图上双击亦可）"));
    connect(followButton, &QPushButton::clicked, this, &TrendView::follow);
    auto* clearMarkersButton = new QPushButton(tr("清除标记"), this);
    clearMarkersButton->setToolTip(tr("在图上单击右键放置两个标记"));
    connect(clearMarkersButton, &QPushButton::clicked, this, &TrendView::clearMarkers);
    auto* pngButton = new QPushButton(tr("导出 PNG"), this);
    connect(pngButton, &QPushButton::clicked, this,
            [this] { chooseExportFile(tr("PNG 图片 (*.png)"), QStringLiteral("png")); });
    auto* pdfButton = new QPushButton(tr("导出 PDF"), this);
    connect(pdfButton, &QPushButton::clicked, this,
            [this] { chooseExportFile(tr("PDF 文档 (*.pdf)"), QStringLiteral("pdf")); });
    auto* csvButton = new QPushButton(tr("导出 CSV"), this);
    connect(csvButton, &QPushButton::clicked, this,
            [this] { chooseExportFile(tr("CSV 表格 (*.csv)"), QStringLiteral("csv")); });

    auto* seriesButton = new QToolButton(this);
    seriesButton->setObjectName(QStringLiteral("trendSeries"));
    seriesButton->setText(tr("曲线"));
    seriesButton->setPopupMode(QToolButton::InstantPopup);
    auto* seriesMenu = new QMenu(seriesButton);
    for (int row = 0; row < kSeriesCount; ++row) {
        QAction* action = seriesMenu->addAction(seriesName(row));
        action->setCheckable(true);
        action->setChecked(row < kFirstShownRows);
        connect(action, &QAction::toggled, this,
                [this, row](bool shown) { setSeriesShown(row, shown); });
        seriesActions_[row] = action;
    }
    seriesButton->setMenu(seriesMenu);

    auto* viewControls = new QHBoxLayout;
    viewControls->addWidget(new QLabel(tr("时间轴"), this));
    viewControls->addWidget(spanChoice_);
    viewControls->addWidget(axesChoice_);
    viewControls->addWidget(seriesButton);
    viewControls->addWidget(pauseButton_);
    viewControls->addWidget(followButton);
    viewControls->addStretch();
    sessionTitle_ = new QLabel(this);
    sessionTitle_->setObjectName(QStringLiteral("trendSessionTitle"));
    sessionTitle_->hide();
    liveButton_ = new QPushButton(tr("返回实时读数"), this);
    liveButton_->setObjectName(QStringLiteral("trendLive"));
    liveButton_->hide();
    connect(liveButton_, &QPushButton::clicked, this, &TrendView::showLiveReadings);
    auto* markControls = new QHBoxLayout;
    markControls->addWidget(sessionTitle_);
    markControls->addWidget(liveButton_);
    markControls->addWidget(clearMarkersButton);
    markControls->addStretch();
    markControls->addWidget(pngButton);
    markControls->addWidget(pdfButton);
    markControls->addWidget(csvButton);

    viewFigures_ = figureTable(this, QStringLiteral("trendViewFigures"));
    markerFigures_ = figureTable(this, QStringLiteral("trendMarkerFigures"));
    markerTitle_ = new QLabel(this);
    markerTitle_->setObjectName(QStringLiteral("trendMarkerTitle"));
    auto* figures = new QWidget(this);
    auto* figuresLayout = new QGridLayout(figures);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->addWidget(new QLabel(tr("视图内"), figures), 0, 0);
    figuresLayout->addWidget(viewFigures_, 1, 0);
    figuresLayout->addWidget(markerTitle_, 0, 1);
    figuresLayout->addWidget(markerFigures_, 1, 1);
    for (int row = 0; row < kSeriesCount; ++row) {
        viewFigures_->setRowHidden(row, row >= kFirstShownRows);
        markerFigures_->setRowHidden(row, row >= kFirstShownRows);
        graphs_[row]->setVisible(row < kFirstShownRows);
        if (row >= kFirstShownRows) {
            graphs_[row]->removeFromLegend();
        }
    }
    fitFigureTables();

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(plot_);
    splitter->addWidget(figures);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(viewControls);
    layout->addLayout(markControls);
    layout->addWidget(splitter, 1);
}

void TrendView::setFollowedSpan(FollowedSpan span) {
    followedSpan_ = span;
    spanChoice_->setCurrentIndex(static_cast<int>(span));
    follow();
}

void TrendView::setValueAxes(ValueAxes axes) {
    valueAxes_ = axes;
    axesChoice_->setCurrentIndex(static_cast<int>(axes));
    placeValueAxes();
    scheduleRedraw();
}

void TrendView::setSeriesShown(int row, bool shown) {
    seriesActions_[row]->setChecked(shown);
    graphs_[row]->setVisible(shown);
    viewFigures_->setRowHidden(row, !shown);
    markerFigures_->setRowHidden(row, !shown);
    graphs_[row]->removeFromLegend();
    if (shown) {
        graphs_[row]->addToLegend();
    }
    fitFigureTables();
    placeValueAxes();
    scheduleRedraw();
}

bool TrendView::seriesShown(int row) const {
    return graphs_[row]->visible();
}

void TrendView::setPaused(bool paused) {
    paused_ = paused;
    pauseButton_->setChecked(paused);
    if (!paused) {
        scheduleRedraw();
    }
}

void TrendView::showEarlierSession(const std::vector<exchange::Ended>& exchanges,
                                   const QString& title) {
    // One part, handed over before this returns.
    showEarlierSession(
        [&exchanges](exchange::Observer& observer) {
            for (const exchange::Ended& ended : exchanges) {
                observer.exchangeEnded(ended);
            }
            return false;
        },
        title);
}

void TrendView::showEarlierSession(EarlierSessionParts parts, const QString& title) {
    earlier_ = std::make_unique<TrendRecorder>();
    earlierParts_ = std::move(parts);
    sessionTitle_->setText(tr("较早的会话：%1").arg(title));
    loadEarlierPart();
    sessionTitle_->show();
    liveButton_->show();
    setFollowedSpan(FollowedSpan::WholeSession);
}

void TrendView::loadEarlierPart() {
    if (!earlier_ || !earlierParts_) {
        return;
    }
    if (earlierParts_(*earlier_)) {
        earlierPartDue_.start();
    } else {
        earlierParts_ = nullptr;
    }
    if (following()) {
        scheduleRedraw();
    }
}

void TrendView::showEarlierSessionCut() {
    sessionTitle_->setText(sessionTitle_->text() + tr("  （没能读完：只显示已读出的部分）"));
}

void TrendView::showLiveReadings() {
    earlierPartDue_.stop();
    earlierParts_ = nullptr;
    earlier_.reset();
    sessionTitle_->hide();
    liveButton_->hide();
    follow();
}

void TrendView::showSpan(TimeSpan span) {
    following_ = false;
    view_ = span;
    scheduleRedraw();
}

void TrendView::follow() {
    following_ = true;
    setPaused(false);
    scheduleRedraw();
}

void TrendView::setMarkers(TimeMs first, TimeMs second) {
    markers_ = {first, second};
    nextMarker_ = 0;
    scheduleRedraw();
}

void TrendView::clearMarkers() {
    markers_ = {std::nullopt, std::nullopt};
    nextMarker_ = 0;
    scheduleRedraw();
}

std::optional<TimeSpan> TrendView::markedSpan() const {
    if (!markers_[0] || !markers_[1]) {
        return std::nullopt;
    }
    // Both marked instants belong to the span.
    return TimeSpan{std::min(*markers_[0], *markers_[1]), std::max(*markers_[0], *markers_[1]) + 1};
}

// The first right-click places the first marker, the second the other; after that the nearer
// one moves.
void TrendView::placeMarkerAt(double seconds) {
    const TimeMs at = epochMs(seconds);
    int index = nextMarker_;
    if (markers_[0] && markers_[1]) {
        index = std::abs(*markers_[0] - at) <= std::abs(*markers_[1] - at) ? 0 : 1;
    } else {
        nextMarker_ = 1 - nextMarker_;
    }
    markers_[index] = at;
    scheduleRedraw();
}

SpanStatistics TrendView::figuresInView(int row) const {
    return spanStatistics(shown().store(), row, view_);
}

std::optional<SpanStatistics> TrendView::figuresBetweenMarkers(int row) const {
    const auto span = markedSpan();
    if (!span) {
        return std::nullopt;
    }
    return spanStatistics(shown().store(), row, *span);
}

void TrendView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (dirty_) {
        scheduleRedraw();
    }
}

void TrendView::scheduleRedraw() {
    if (!frame_.isActive() || frame_.remainingTime() > kFrameMs) {
        frame_.start(kFrameMs);
    }
}

// While following, a redraw waits until the new reads can move the view by a pixel column, at
// least kLeastFollowingWaitMs and at most kLongestFollowingWaitMs: a long span draws no more
// often than it changes.
void TrendView::scheduleFollowingRedraw() {
    if (frame_.isActive()) {
        return;
    }
    const TimeMs column = view_.length() / std::max(1, plot_->axisRect()->width());
    frame_.start(static_cast<int>(
        std::clamp<TimeMs>(column, kLeastFollowingWaitMs, kLongestFollowingWaitMs)));
}

void TrendView::redrawNow() {
    frame_.stop();
    if (isVisible()) {
        draw();
        fillFigures();
    }
}

TimeSpan TrendView::followedSpan() const {
    const SeriesStore& store = shown().store();
    if (store.empty()) {
        const TimeMs now = QDateTime::currentMSecsSinceEpoch();
        return {now - kLeastSpanMs, now};
    }
    const TimeMs first = store.timeAt(0);
    // Past the last read, so that it is in the span.
    const TimeMs last = store.timeAt(store.size() - 1) + 1;
    const TimeMs length = followedLength(followedSpan_);
    // A chosen span is shown whole from the start, the reads entering from the right.
    const TimeMs from = length == 0 ? std::min(first, last - kLeastSpanMs) : last - length;
    return {from, last};
}

void TrendView::redraw() {
    if (!isVisible()) {
        dirty_ = true;
        return;
    }
    draw();
}

void TrendView::draw() {
    dirty_ = false;
    ++redraws_;
    if (following()) {
        view_ = followedSpan();
    }
    const Columns columns =
        pixelColumns(shown().store(), view_, std::max(1, plot_->axisRect()->width()));
    settingRange_ = true;
    plot_->xAxis->setRange(axisSeconds(view_.from), axisSeconds(view_.to));
    settingRange_ = false;
    drawSeries(columns);
    drawFailures(columns);
    drawWrites(view_);
    drawMarkers();
    plot_->replot();
    // Following, the figures change with every read: they are refreshed a few times a second.
    if (!following()) {
        fillFigures();
    } else if (!figuresDue_.isActive()) {
        figuresDue_.start();
    }
}

void TrendView::drawSeries(const Columns& columns) {
    std::map<QCPAxis*, QCPRange> extents;
    for (int row = 0; row < kSeriesCount; ++row) {
        QCPGraph* graph = graphs_[row];
        if (!graph->visible()) {
            graph->data()->clear();
            continue;
        }
        const std::vector<PlotPoint> points = reduceSeries(shown().store(), row, columns);
        QVector<QCPGraphData> data;
        data.reserve(static_cast<qsizetype>(points.size()));
        double low = INFINITY;
        double high = -INFINITY;
        for (const PlotPoint& point : points) {
            data.append(QCPGraphData(point.seconds, point.value));
            if (!std::isnan(point.value)) {
                low = std::min(low, point.value);
                high = std::max(high, point.value);
            }
        }
        graph->data()->set(data, true);
        if (low <= high) {
            auto [found, added] = extents.try_emplace(graph->valueAxis(), low, high);
            if (!added) {
                found->second.lower = std::min(found->second.lower, low);
                found->second.upper = std::max(found->second.upper, high);
            }
        }
    }
    for (auto [axis, range] : extents) {
        const double margin = std::max(range.size() * 0.05, std::abs(range.center()) * 1e-3 + 1e-3);
        axis->setRange(range.lower - margin, range.upper + margin);
    }
}

void TrendView::drawFailures(const Columns& columns) {
    const double columnSeconds = axisSeconds(columns.span.length()) / std::max(1, columns.count);
    QVector<QCPGraphData> band;
    for (const TimeSpan& run : failureRuns(shown().store(), columns)) {
        const double from = axisSeconds(run.from);
        const double to = std::max(axisSeconds(run.to), from + columnSeconds);
        band << QCPGraphData(from, 0) << QCPGraphData(from, 1) << QCPGraphData(to, 1)
             << QCPGraphData(to, 0);
    }
    failureBand_->data()->set(band, true);
}

void TrendView::drawWrites(TimeSpan span) {
    for (int index = plot_->itemCount() - 1; index >= 0; --index) {
        QCPAbstractItem* item = plot_->item(index);
        if (item->property("writeMark").toBool()) {
            plot_->removeItem(item);
        }
    }
    const std::vector<WriteMark>& writes = shown().writes();
    auto first = std::lower_bound(writes.begin(), writes.end(), span.from,
                                  [](const WriteMark& mark, TimeMs at) { return mark.at < at; });
    auto end = std::lower_bound(first, writes.end(), span.to,
                                [](const WriteMark& mark, TimeMs at) { return mark.at < at; });
    first = std::max(first, end - static_cast<std::ptrdiff_t>(
                                      std::min<std::size_t>(end - first, kMostWriteMarks)));
    for (auto mark = first; mark != end; ++mark) {
        const double at = axisSeconds(mark->at);
        auto* line = new QCPItemLine(plot_);
        line->setProperty("writeMark", true);
        line->setPen(QPen(kWriteColour, 1.5));
        for (QCPItemPosition* position : {line->start, line->end}) {
            position->setTypeX(QCPItemPosition::ptPlotCoords);
            position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        line->start->setCoords(at, 0);
        line->end->setCoords(at, 1);
        auto* text = new QCPItemText(plot_);
        text->setProperty("writeMark", true);
        text->position->setTypeX(QCPItemPosition::ptPlotCoords);
        text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        text->position->setCoords(at, 0.9);
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text->setPadding(QMargins(3, 0, 0, 0));
        text->setColor(kWriteColour);
        text->setText(writeMarkText(*mark));
    }
}

void TrendView::drawMarkers() {
    for (std::size_t index = 0; index < markers_.size(); ++index) {
        QCPItemLine* line = markerLines_[index];
        line->setVisible(markers_[index].has_value());
        if (markers_[index]) {
            line->start->setCoords(axisSeconds(*markers_[index]), 0);
            line->end->setCoords(axisSeconds(*markers_[index]), 1);
        }
    }
}

void TrendView::fillFigures() {
    figuresDue_.stop();
    const auto marked = markedSpan();
    markerTitle_->setText(
        marked ? tr("标记间 %1 s").arg(QString::number((marked->length() - 1) / 1000.0, 'f', 3))
               : tr("标记间（在图上单击右键放置两个标记）"));
    for (int row = 0; row < kSeriesCount; ++row) {
        if (!graphs_[row]->visible()) {
            continue;
        }
        fillFigureRow(viewFigures_, row, figuresInView(row));
        fillFigureRow(markerFigures_, row, figuresBetweenMarkers(row));
    }
}

// The tables as high as their shown rows, so that the plot keeps the rest.
void TrendView::fitFigureTables() {
    for (QTableWidget* table : {viewFigures_, markerFigures_}) {
        int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
        for (int row = 0; row < kSeriesCount; ++row) {
            height += table->isRowHidden(row) ? 0 : table->verticalHeader()->defaultSectionSize();
        }
        table->setFixedHeight(height);
    }
}

void TrendView::placeValueAxes() {
    const QStringList units = tableUnits();
    for (QCPAxis* axis : unitAxes_) {
        axis->setVisible(false);
    }
    for (int row = 0; row < kSeriesCount; ++row) {
        const bool shown = graphs_[row]->visible();
        QCPAxis* axis = valueAxes_ == ValueAxes::PerUnit
                            ? unitAxes_[static_cast<std::size_t>(units.indexOf(registerUnit(row)))]
                            : seriesAxes_[row];
        graphs_[row]->setValueAxis(axis);
        seriesAxes_[row]->setVisible(valueAxes_ == ValueAxes::PerSeries && shown);
        if (shown) {
            axis->setVisible(true);
        }
    }
}

void TrendView::rangeChangedByOperator() {
    if (settingRange_) {
        return;
    }
    following_ = false;
    view_ = {epochMs(plot_->xAxis->range().lower), epochMs(plot_->xAxis->range().upper)};
    scheduleRedraw();
}

bool TrendView::exportPng(const QString& path) {
    draw();
    return plot_->savePng(path, plot_->width(), plot_->height());
}

bool TrendView::exportPdf(const QString& path) {
    draw();
    return plot_->savePdf(path, plot_->width(), plot_->height());
}

bool TrendView::exportCsv(const QString& path, QString* error) {
    std::vector<int> rows;
    for (int row = 0; row < kSeriesCount; ++row) {
        if (graphs_[row]->visible()) {
            rows.push_back(row);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(readingsCsv(shown().store(), view_, rows)) < 0 || !file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

void TrendView::chooseExportFile(const QString& filter, const QString& suffix) {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("导出趋势图"), QStringLiteral("trend.%1").arg(suffix), filter);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    bool written = false;
    if (suffix == QLatin1String("png")) {
        written = exportPng(path);
    } else if (suffix == QLatin1String("pdf")) {
        written = exportPdf(path);
    } else {
        written = exportCsv(path, &error);
    }
    if (!written) {
        QMessageBox::warning(this, tr("导出趋势图"),
                             tr("无法写入 %1。%2").arg(QDir::toNativeSeparators(path), error));
    }
}

} // namespace kt::trend
