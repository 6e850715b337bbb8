/*
 * Shows the trend plot with its controls and two tables of figures, for the live readings or an
 * earlier session. Operator actions and new reads change the state or the readings and then start
 * one shared timer, frame_, whose timeout draws. draw() moves the span, fetches finer reads from
 * the record where the span reaches merged ones, updates the stations, and then paints the plot
 * and refreshes the figures. Long loads run in parts on timers of their own, so the event loop
 * keeps turning between them. The figures area must be built before the controls, which put it
 * into the layout.
 */
#include "trend_view.h"

#include "operations/register_table.h"
#include "trend/readings_csv.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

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
// The room a figure table's row takes beyond its text.
constexpr int kFigureRowPadding = 6;
// The least height the plot keeps when the figures take room.
constexpr int kLeastPlotHeight = 180;

// A figure that could not be computed arrives as NaN and shows as a dash.
QString figureText(double value, int decimals) {
    return std::isnan(value) ? QStringLiteral("—") : QString::number(value, 'f', decimals);
}

// The order must match the header labels in figureTable; the last name is the number of columns.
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

// Each column as wide as its widest text, the table as large as its shown rows and columns,
// so that every figure is seen whole.
QTableWidget* figureTable(QWidget* parent, const QString& objectName) {
    auto* table = new QTableWidget(0, FigureColumns, parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(
        {TrendView::tr("曲线"), TrendView::tr("最新"), TrendView::tr("最小"), TrendView::tr("最大"),
         TrendView::tr("平均"), TrendView::tr("标准差"), TrendView::tr("斜率/分")});
    table->verticalHeader()->hide();
    // Without this the style's own minimum could keep the rows taller than the height set next.
    table->verticalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() +
                                                   kFigureRowPadding);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(false);
    // The widths are set from the texts as they change (fitFigureTables).
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

// Ten rows per station: each station's register rows, named by the station where there are
// several.
void labelFigureRows(QTableWidget* table, const std::vector<int>& stations) {
    table->setRowCount(static_cast<int>(std::max<std::size_t>(1, stations.size())) * kSeriesCount);
    for (int line = 0; line < table->rowCount(); ++line) {
        const int row = line % kSeriesCount;
        for (int column = 0; column < FigureColumns; ++column) {
            // Items are made once and reused when the rows are labelled again; the table owns
            // them.
            if (table->item(line, column) == nullptr) {
                table->setItem(line, column, new QTableWidgetItem);
            }
        }
        // The label alone: the unit is on the plot's axis and in its legend.
        const bool named = stations.size() > 1;
        // The station list may be empty when there are no names to show, so it is indexed only
        // when named.
        const int station = named ? stations[static_cast<std::size_t>(line / kSeriesCount)] : 0;
        table->item(line, SeriesColumn)
            ->setText(named ? stationSeriesName(station, registerLabel(row)) : registerLabel(row));
        table->item(line, SeriesColumn)
            ->setToolTip(named ? stationSeriesName(station, seriesName(row)) : seriesName(row));
        table->item(line, SeriesColumn)->setForeground(seriesColour(row));
    }
}

void fillFigureRow(QTableWidget* table, int line, const std::optional<SpanStatistics>& figures) {
    const int row = line % kSeriesCount;
    const int decimals = registerRow(row).decimals;
    // No figures at all give empty cells, unlike a NaN figure. Mean, deviation and slope pass an
    // extra digit: a register with 1 decimal shows its mean with 2.
    const auto text = [&](double SpanStatistics::*figure, int extra) {
        return figures ? figureText((*figures).*figure, decimals + extra) : QString();
    };
    table->item(line, LastColumn)->setText(text(&SpanStatistics::last, 0));
    table->item(line, MinimumColumn)->setText(text(&SpanStatistics::minimum, 0));
    table->item(line, MaximumColumn)->setText(text(&SpanStatistics::maximum, 0));
    table->item(line, MeanColumn)->setText(text(&SpanStatistics::mean, 1));
    table->item(line, DeviationColumn)->setText(text(&SpanStatistics::standardDeviation, 1));
    table->item(line, SlopeColumn)->setText(text(&SpanStatistics::slopePerMinute, 1));
}

// A figure table under its title.
QWidget* titledTable(QWidget* parent, QLabel* title, QTableWidget* table) {
    auto* block = new QWidget(parent);
    block->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(table);
    return block;
}

} // namespace

TrendView::TrendView(TrendRecorder& readings, QWidget* parent)
    : QWidget(parent), readings_(readings), plot_(new TrendPlot(this)) {
    setObjectName(QStringLiteral("trendView"));
    connectPlot();
    // The figures come first because buildControls adds figuresArea_ to the layout. While they are
    // built the view has no layout, and arrangeFigures returns early.
    buildFigures();
    buildControls();
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, &TrendView::redraw);
    plot_->markWrites(readings_.writes());
    // While an earlier session is shown, live reads leave the view alone; the recorder still keeps
    // them. Live write marks are added even when paused, but only a following view redraws.
    readings_.setChanged([this] {
        if (earlier_) {
            return;
        }
        plot_->markWrites(readings_.writes());
        if (!following()) {
            return;
        }
        if (!isVisible()) {
            // A hidden view only remembers that it is out of date; showEvent then draws once for
            // all the reads missed.
            dirty_ = true;
            return;
        }
        scheduleFollowingRedraw();
    });
    // The two part timers get no interval here. At the default of 0 they fire once the event loop
    // has handled what is pending, so input gets its turn between parts.
    earlierPartDue_.setSingleShot(true);
    connect(&earlierPartDue_, &QTimer::timeout, this, &TrendView::loadEarlierPart);
    recordedPartDue_.setSingleShot(true);
    connect(&recordedPartDue_, &QTimer::timeout, this, &TrendView::loadRecordedPart);
    figuresDue_.setSingleShot(true);
    figuresDue_.setInterval(kFiguresFollowingMs);
    connect(&figuresDue_, &QTimer::timeout, this, &TrendView::fillFigures);
}

TrendView::~TrendView() {
    // The callback captures this view, and the recorder is only referenced, so it must let go of
    // the callback before the view is gone.
    readings_.setChanged(nullptr);
}

void TrendView::connectPlot() {
    connect(plot_, &TrendPlot::dragged, this, &TrendView::showSpan);
    connect(plot_, &TrendPlot::zoomAsked, this, [this](TimeMs at, double factor) {
        state_.zoom(at, factor);
        scheduleRedraw();
    });
    connect(plot_, &TrendPlot::markerAsked, this, [this](TimeMs at) {
        state_.placeMarker(at);
        scheduleRedraw();
    });
    connect(plot_, &TrendPlot::followAsked, this, &TrendView::follow);
}

void TrendView::buildControls() {
    spanChoice_ = new QComboBox(this);
    spanChoice_->setObjectName(QStringLiteral("trendSpan"));
    spanChoice_->addItems(
        {tr("最近 1 分钟"), tr("最近 10 分钟"), tr("最近 1 小时"), tr("整个会话")});
    // List positions are cast to and from FollowedSpan, so the entries must stay in the order of
    // the enum. The same holds for the axes choice below and ValueAxes.
    spanChoice_->setCurrentIndex(static_cast<int>(state_.followedSpan()));
    // activated comes only from the operator's choice, so setCurrentIndex in setFollowedSpan does
    // not call back into it.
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

    // The three exports behind one button, so that the controls take two lines at the width
    // the second window opens with.
    auto* exportButton = new QToolButton(this);
    exportButton->setObjectName(QStringLiteral("trendExport"));
    exportButton->setText(tr("导出"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    connect(exportMenu->addAction(tr("导出 PNG")), &QAction::triggered, this,
            [this] { chooseExportFile(tr("PNG 图片 (*.png)"), QStringLiteral("png")); });
    connect(exportMenu->addAction(tr("导出 PDF")), &QAction::triggered, this,
            [this] { chooseExportFile(tr("PDF 文档 (*.pdf)"), QStringLiteral("pdf")); });
    connect(exportMenu->addAction(tr("导出 CSV")), &QAction::triggered, this,
            [this] { chooseExportFile(tr("CSV 表格 (*.csv)"), QStringLiteral("csv")); });
    exportButton->setMenu(exportMenu);

    auto* seriesButton = new QToolButton(this);
    seriesButton->setObjectName(QStringLiteral("trendSeries"));
    seriesButton->setText(tr("曲线"));
    seriesButton->setPopupMode(QToolButton::InstantPopup);
    auto* seriesMenu = new QMenu(seriesButton);
    seriesMenu_ = seriesMenu;
    for (int row = 0; row < kSeriesCount; ++row) {
        QAction* action = seriesMenu->addAction(seriesName(row));
        action->setCheckable(true);
        // Checked before the connection is made: setSeriesShown uses seriesActions_[row], which is
        // filled in only after it.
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
    viewControls->addStretch();
    auto* markControls = new QHBoxLayout;
    markControls->addWidget(pauseButton_);
    markControls->addWidget(followButton);
    markControls->addWidget(clearMarkersButton);
    markControls->addWidget(exportButton);
    markControls->addStretch();
    sessionTitle_ = new QLabel(this);
    sessionTitle_->setObjectName(QStringLiteral("trendSessionTitle"));
    sessionTitle_->hide();
    liveButton_ = new QPushButton(tr("返回实时读数"), this);
    liveButton_->setObjectName(QStringLiteral("trendLive"));
    liveButton_->hide();
    connect(liveButton_, &QPushButton::clicked, this, &TrendView::showLiveReadings);
    auto* sessionControls = new QHBoxLayout;
    sessionControls->addWidget(sessionTitle_, 1);
    sessionControls->addWidget(liveButton_);
    reducedNote_ = new QLabel(this);
    reducedNote_->setObjectName(QStringLiteral("trendReducedNote"));
    reducedNote_->setWordWrap(true);
    reducedNote_->hide();

    // The plot takes what the controls and the figures leave, down to its least height.
    plot_->widget()->setMinimumHeight(kLeastPlotHeight);

    // From here on layout() is not null and arrangeFigures starts to take effect.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(viewControls);
    layout->addLayout(markControls);
    layout->addLayout(sessionControls);
    layout->addWidget(reducedNote_);
    layout->addWidget(plot_->widget(), 1);
    layout->addWidget(figuresArea_);
}

void TrendView::buildFigures() {
    auto* figures = new QWidget(this);
    viewFigures_ = figureTable(figures, QStringLiteral("trendViewFigures"));
    markerFigures_ = figureTable(figures, QStringLiteral("trendMarkerFigures"));
    markerTitle_ = new QLabel(figures);
    markerTitle_->setObjectName(QStringLiteral("trendMarkerTitle"));
    figuresLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, figures);
    figuresLayout_->setContentsMargins(0, 0, 0, 0);
    figuresLayout_->addWidget(titledTable(figures, new QLabel(tr("视图内"), figures), viewFigures_),
                              0, Qt::AlignTop);
    figuresLayout_->addWidget(titledTable(figures, markerTitle_, markerFigures_), 0, Qt::AlignTop);
    figuresLayout_->addStretch();
    // Where the height does not take both tables whole, they scroll rather than take the plot's
    // room.
    figuresArea_ = new QScrollArea(this);
    figuresArea_->setObjectName(QStringLiteral("trendFigures"));
    figuresArea_->setFrameShape(QFrame::NoFrame);
    figuresArea_->setWidgetResizable(true);
    figuresArea_->setWidget(figures);
    labelFigureRows(viewFigures_, stations_);
    labelFigureRows(markerFigures_, stations_);
    // The plot is told directly, since setSeriesShown also needs the menu actions, which
    // buildControls makes later. Both use kFirstShownRows, so menu and plot start out alike.
    for (int row = 0; row < kSeriesCount; ++row) {
        plot_->setSeriesShown(row, row < kFirstShownRows);
    }
    showFigureRows();
    fillFigures();
}

void TrendView::takeStations() {
    std::vector<int> stations;
    for (const StationReadings& readings : drawn().stations()) {
        stations.push_back(readings.station);
    }
    // This runs with each draw; the tables and the menu are rebuilt only when the list of stations
    // has changed.
    if (stations == stations_) {
        return;
    }
    stations_ = std::move(stations);
    labelFigureRows(viewFigures_, stations_);
    labelFigureRows(markerFigures_, stations_);
    showFigureRows();
    // removeAction takes an action out of the menu but does not delete it. deleteLater leaves that
    // to the event loop, in case the action is still in use.
    for (QAction* action : stationActions_) {
        seriesMenu_->removeAction(action);
        action->deleteLater();
    }
    stationActions_.clear();
    if (stations_.size() > 1) {
        // The separator takes index 0, so the station in slot 0 has its action at index 1.
        // setStationShown counts on this offset.
        stationActions_.push_back(seriesMenu_->addSeparator());
        for (const int station : stations_) {
            QAction* action = seriesMenu_->addAction(tr("站 %1").arg(station));
            action->setCheckable(true);
            // The check is set from the plot before connecting, so that a rebuilt menu keeps
            // hidden stations hidden and sets off no change.
            action->setChecked(stationShown(station));
            connect(action, &QAction::toggled, this,
                    [this, station](bool shown) { setStationShown(station, shown); });
            stationActions_.push_back(action);
        }
    }
    fitFigureTables(true);
}

void TrendView::showFigureRows() {
    for (int line = 0; line < viewFigures_->rowCount(); ++line) {
        const auto slot = static_cast<std::size_t>(line / kSeriesCount);
        // A slot beyond the list is the block shown before the first read; there only the choice
        // of series counts. Both tables have the same lines, so one test serves both.
        const bool shown = seriesShown(line % kSeriesCount) &&
                           (slot >= stations_.size() || stationShown(stations_[slot]));
        viewFigures_->setRowHidden(line, !shown);
        markerFigures_->setRowHidden(line, !shown);
    }
}

bool TrendView::reachesReducedReads(const TrendRecorder& readings, TimeSpan span,
                                    std::size_t* blockReads) const {
    bool reaches = false;
    for (const StationReadings& station : readings.stations()) {
        const SeriesStore& store = station.store;
        // The first test finds a block between the two ends of the span. The second catches a span
        // that starts inside the last block, where both lookups can give the same index.
        if (store.firstBlockAtOrAfter(span.from) < store.firstBlockAtOrAfter(span.to) ||
            (store.blockCount() > 0 && span.from < store.block(store.blockCount() - 1).last)) {
            reaches = true;
            // Stations may have merged different numbers of reads; the largest is kept. The caller
            // sets the starting value.
            if (blockReads != nullptr) {
                *blockReads = std::max(*blockReads, store.blockReads());
            }
        }
    }
    return reaches;
}

// Brings the recorded reads in line with the span in view: drops those that no longer serve,
// abandons a load that would come too late, and starts a new one if still needed. Runs with each
// draw, so the early returns matter.
void TrendView::takeRecordedReads() {
    const TimeSpan span = spanInView();
    const bool wanted = !earlier_ && recordedSpan_ && span.length() <= kLongestRecordedSpanMs &&
                        reachesReducedReads(shown(), span);
    // A load serves while it covers the whole view. With the margin added below, a view from 100 s
    // to 160 s loads 70 s to 190 s and can be dragged 30 s either way.
    const auto holds = [span](TimeSpan read) {
        return read.from <= span.from && span.to <= read.to;
    };
    if (!wanted || (recorded_ && !holds(recordedFor_))) {
        recorded_.reset();
    }
    if (recordedParts_ && (!wanted || !holds(recordingFor_))) {
        // The timer stops along with the load, so no part is asked for after its function is gone.
        recordedPartDue_.stop();
        recordedParts_ = nullptr;
        recording_.reset();
    }
    if (!wanted || recorded_ || recordedParts_) {
        return;
    }
    // Half a span's width on either side too, so that dragging a little reads nothing again.
    recordingFor_ = {span.from - span.length() / 2, span.to + span.length() / 2};
    // Parts collect in recording_ and move to recorded_ only when complete, so a half-loaded span
    // never replaces the merged one.
    recording_ = std::make_unique<TrendRecorder>();
    recordedParts_ = recordedSpan_(recordingFor_);
    recordedPartDue_.start();
}

void TrendView::loadRecordedPart() {
    if (!recordedParts_) {
        return;
    }
    // True means more parts follow, false that the load is complete. No value ends it without a
    // result: what was collected is dropped, and a later draw that still wants the span starts
    // afresh.
    const std::optional<bool> more = recordedParts_(*recording_);
    if (more && *more) {
        recordedPartDue_.start();
        return;
    }
    recordedParts_ = nullptr;
    if (more) {
        recorded_ = std::move(recording_);
        recordedFor_ = recordingFor_;
        scheduleRedraw();
    }
    recording_.reset();
}

// An empty text means no merged reads are in view, and showReducedNote then hides the label.
QString TrendView::reducedNote() const {
    if (recorded_) {
        return tr("这一段较早的读数取自调试记录，逐次显示。");
    }
    std::size_t blockReads = 0;
    if (!reachesReducedReads(shown(), spanInView(), &blockReads)) {
        return {};
    }
    const QString reduced =
        tr("视图内较早的读数已按每 %1 次读取合并：曲线画每段的最小与最大值，统计按整段计。")
            .arg(blockReads);
    // An earlier session is read back from the record whole.
    const bool recorded = earlier_ || (everyReadRecorded_ && everyReadRecorded_());
    return reduced + (recorded ? tr("每次读数都保存在调试记录中。")
                               : tr("本次运行不保存调试记录：这一段的逐次读数已不在。"));
}

void TrendView::showReducedNote() {
    const QString note = reducedNote();
    // This runs with each draw, so the label is given a text only when it differs.
    if (note != reducedNote_->text()) {
        reducedNote_->setText(note);
    }
    reducedNote_->setVisible(!note.isEmpty());
}

// Before the first read there is no station, yet the tables have a block for slot 0. The
// recorder's empty store then answers for it.
const SeriesStore& TrendView::storeAt(std::size_t slot) const {
    const auto& stations = drawn().stations();
    return slot < stations.size() ? stations[slot].store : drawn().store();
}

void TrendView::setFollowedSpan(FollowedSpan span) {
    state_.setFollowedSpan(span);
    spanChoice_->setCurrentIndex(static_cast<int>(span));
    // Choosing a span also ends a pause and leaves a span picked by hand, because follow() does
    // both.
    follow();
}

void TrendView::setValueAxes(ValueAxes axes) {
    axesChoice_->setCurrentIndex(static_cast<int>(axes));
    plot_->setValueAxes(axes);
    scheduleRedraw();
}

void TrendView::setSeriesShown(int row, bool shown) {
    // When the call does not come from the menu, setChecked emits toggled and enters this method
    // once more. The inner call finds the check already set, so it goes no deeper.
    seriesActions_[row]->setChecked(shown);
    plot_->setSeriesShown(row, shown);
    showFigureRows();
    fitFigureTables(true);
    scheduleRedraw();
}

bool TrendView::seriesShown(int row) const {
    return plot_->seriesShown(row);
}

void TrendView::setStationShown(int station, bool shown) {
    plot_->setStationShown(station, shown);
    // A station not in the list, or the only one, has no menu entry; its choice is kept by the
    // plot alone, and takeStations reads it from there when it makes the entry.
    const auto at = std::find(stations_.begin(), stations_.end(), station);
    if (at != stations_.end() && !stationActions_.empty()) {
        // After the separator, one choice per station.
        stationActions_[static_cast<std::size_t>(at - stations_.begin()) + 1]->setChecked(shown);
    }
    showFigureRows();
    fitFigureTables(true);
    scheduleRedraw();
}

bool TrendView::stationShown(int station) const {
    return plot_->stationShown(station);
}

void TrendView::setPaused(bool paused) {
    state_.setPaused(paused);
    pauseButton_->setChecked(paused);
    // Pausing leaves the picture as it stands; only resuming needs a redraw.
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
            // Returning false makes loadEarlierPart drop this function at once, so the reference
            // to `exchanges` is not used after the call.
            return false;
        },
        title);
}

void TrendView::showEarlierSession(EarlierSessionParts parts, const QString& title) {
    earlier_ = std::make_unique<TrendRecorder>();
    earlierParts_ = std::move(parts);
    // markWrites adds only what goes beyond the marks already made. With 5 live marks left
    // standing, a session of 8 writes would get marks for its last 3 only.
    plot_->removeWriteMarks();
    sessionTitle_->setText(tr("较早的会话：%1").arg(title));
    // The first part is loaded before the span is set, so the first redraw already has readings to
    // show.
    loadEarlierPart();
    sessionTitle_->show();
    liveButton_->show();
    setFollowedSpan(FollowedSpan::WholeSession);
}

void TrendView::loadEarlierPart() {
    // A timeout still pending from a session since closed or replaced may arrive with nothing left
    // to load.
    if (!earlier_ || !earlierParts_) {
        return;
    }
    if (earlierParts_(*earlier_)) {
        earlierPartDue_.start();
    } else {
        earlierParts_ = nullptr;
    }
    plot_->markWrites(earlier_->writes());
    // A span the operator has chosen is not redrawn for each part that arrives.
    if (following()) {
        scheduleRedraw();
    }
}

void TrendView::showEarlierSessionCut() {
    sessionTitle_->setText(sessionTitle_->text() + tr("  （没能读完：只显示已读出的部分）"));
}

void TrendView::showLiveReadings() {
    // The loading stops before its recorder goes, since the parts are written into *earlier_.
    earlierPartDue_.stop();
    earlierParts_ = nullptr;
    earlier_.reset();
    // The session's marks must go first, or markWrites would count them as marks of live writes.
    plot_->removeWriteMarks();
    plot_->markWrites(readings_.writes());
    sessionTitle_->hide();
    liveButton_->hide();
    follow();
}

void TrendView::showSpan(TimeSpan span) {
    state_.showSpan(span);
    scheduleRedraw();
}

void TrendView::follow() {
    state_.follow();
    // If the button was down, this emits toggled and so runs setPaused(false) as well.
    pauseButton_->setChecked(false);
    scheduleRedraw();
}

void TrendView::setMarkers(TimeMs first, TimeMs second) {
    state_.setMarkers(first, second);
    scheduleRedraw();
}

void TrendView::clearMarkers() {
    state_.clearMarkers();
    scheduleRedraw();
}

SpanStatistics TrendView::figuresInView(int row, std::size_t slot) const {
    return spanStatistics(storeAt(slot), row, spanInView());
}

std::optional<SpanStatistics> TrendView::figuresBetweenMarkers(int row, std::size_t slot) const {
    // Without a marked span the result is nullopt, which leaves the table's cells empty.
    const auto span = markedSpan();
    if (!span) {
        return std::nullopt;
    }
    return spanStatistics(storeAt(slot), row, *span);
}

void TrendView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The texts are measured in the style and font the tables are shown with.
    fitFigureTables(true);
    if (dirty_) {
        scheduleRedraw();
    }
}

void TrendView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeFigures();
}

void TrendView::scheduleRedraw() {
    // A longer wait set by scheduleFollowingRedraw is cut to one frame, so the operator's action
    // shows at once. A wait already within a frame is left alone; restarting it with each call
    // could put the redraw off again and again.
    if (!frame_.isActive() || frame_.remainingTime() > kFrameMs) {
        frame_.start(kFrameMs);
    }
}

// While following, a redraw waits until the new reads can move the view by a pixel column, at
// least kLeastFollowingWaitMs and at most kLongestFollowingWaitMs: a long span draws no more
// often than it changes.
void TrendView::scheduleFollowingRedraw() {
    // The redraw already due will take in the new reads too.
    if (frame_.isActive()) {
        return;
    }
    // Over 1000 columns, a span of 1 minute gives 60 ms, raised to 100; 200 s gives 200 ms; 10
    // minutes give 600 ms, cut to 250. The division needs columns() to be at least 1.
    const TimeMs column = spanInView().length() / plot_->columns();
    frame_.start(static_cast<int>(
        std::clamp<TimeMs>(column, kLeastFollowingWaitMs, kLongestFollowingWaitMs)));
}

void TrendView::redrawNow() {
    frame_.stop();
    if (isVisible()) {
        draw();
        // draw() alone would only start the figures' timer while following, so they are filled
        // here without that wait.
        fillFigures();
    }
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
    // The order counts: the reads move the span, the span decides which recorded reads are needed,
    // and the stations are then taken from the readings to be drawn.
    state_.followReads(shown().readTimes(), QDateTime::currentMSecsSinceEpoch());
    takeRecordedReads();
    takeStations();
    plot_->draw(drawn(), spanInView(), state_.markers());
    showReducedNote();
    // Following, the figures change with every read: they are refreshed a few times a second.
    if (!following()) {
        fillFigures();
    } else if (!figuresDue_.isActive()) {
        // A running timer is not restarted: redraws come at least every 250 ms under steady
        // polling, so a restart would keep pushing the 500 ms back and the figures would stand
        // still.
        figuresDue_.start();
    }
}

void TrendView::fillFigures() {
    // Whatever led here, a refresh still waiting would only repeat this one.
    figuresDue_.stop();
    const auto marked = markedSpan();
    markerTitle_->setText(
        marked ? tr("标记间 %1 s").arg(QString::number((marked->length() - 1) / 1000.0, 'f', 3))
               : tr("标记间（在图上单击右键放置两个标记）"));
    for (int line = 0; line < viewFigures_->rowCount(); ++line) {
        // Statistics are not computed for hidden rows. Showing a series or station schedules a
        // redraw, which gets its figures filled in again.
        if (viewFigures_->isRowHidden(line)) {
            continue;
        }
        const int row = line % kSeriesCount;
        const auto slot = static_cast<std::size_t>(line / kSeriesCount);
        fillFigureRow(viewFigures_, line, figuresInView(row, slot));
        fillFigureRow(markerFigures_, line, figuresBetweenMarkers(row, slot));
    }
    // Without markers the title says how to place them; an empty table would only take room.
    markerFigures_->setVisible(marked.has_value());
    // Fitting comes after the table is shown or hidden, because arrangeFigures leaves a hidden
    // marker table out of the width.
    fitFigureTables(false);
}

// Each column as wide as its widest shown text, the tables as large as their shown rows and
// columns, so that every figure is seen whole and the plot keeps the rest. While the figures
// change the columns only widen, so that the tables keep still; `afresh` fits them anew.
void TrendView::fitFigureTables(bool afresh) {
    for (QTableWidget* table : {viewFigures_, markerFigures_}) {
        // QTableView makes sizeHintForColumn protected, while it is public in QAbstractItemView,
        // hence the call through the base class.
        const QAbstractItemView* view = table;
        int width = 2 * table->frameWidth();
        for (int column = 0; column < FigureColumns; ++column) {
            // A column 60 wide whose texts now need 48 stays at 60, but shrinks to 48 with
            // `afresh` if its header needs no more.
            const int columnWidth =
                std::max({afresh ? 0 : table->columnWidth(column), view->sizeHintForColumn(column),
                          table->horizontalHeader()->sectionSizeHint(column)});
            table->setColumnWidth(column, columnWidth);
            width += columnWidth;
        }
        int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
        for (int line = 0; line < table->rowCount(); ++line) {
            height += table->isRowHidden(line) ? 0 : table->verticalHeader()->defaultSectionSize();
        }
        table->setFixedSize(width, height);
    }
    arrangeFigures();
}

// Side by side where the width takes both tables whole, else one above the other; the tables
// scroll where the height does not take them under a plot of the least height.
void TrendView::arrangeFigures() {
    if (layout() == nullptr) {
        return; // still being built
    }
    // isHidden tells whether the table itself was hidden; isVisible would also be false while the
    // whole view is not on screen. The title counts either way, as it stays when the table goes.
    const int markerWidth = std::max(markerFigures_->isHidden() ? 0 : markerFigures_->width(),
                                     markerTitle_->sizeHint().width());
    const int both = viewFigures_->width() + figuresLayout_->spacing() + markerWidth;
    // The vertical scroll bar's room kept, should the tables need it.
    const int room = contentsRect().width() - layout()->contentsMargins().left() -
                     layout()->contentsMargins().right() -
                     figuresArea_->verticalScrollBar()->sizeHint().width();
    // Set before the height is worked out, because the size hint used for it depends on the
    // direction. Tables of 500 and 450 with a spacing of 6 need 956, so in a room of 900 they are
    // stacked.
    figuresLayout_->setDirection(both <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // As high as the tables where the plot keeps its least height beside them, else what is
    // left; the plot has the rest.
    int others =
        kLeastPlotHeight + layout()->contentsMargins().top() + layout()->contentsMargins().bottom();
    for (int index = 0; index < layout()->count(); ++index) {
        const QLayoutItem* item = layout()->itemAt(index);
        // Hidden widgets make empty items and take no room. The plot is left out because its least
        // height is already in the sum; the figures area adds only its spacing, since its height
        // is what is sought.
        if (!item->isEmpty() && item->widget() != plot_->widget()) {
            others += layout()->spacing() +
                      (item->widget() == figuresArea_ ? 0 : item->sizeHint().height());
        }
    }
    // If the other parts need 300 and the tables 250, a view 700 high gives them all 250, one 450
    // high gives 150 with scrolling, and one 250 high gives 0.
    figuresArea_->setFixedHeight(
        std::clamp(height() - others, 0, figuresArea_->widget()->sizeHint().height()));
}

bool TrendView::exportPng(const QString& path) {
    // Drawn directly, not through redraw(), so that the file shows the current state even when a
    // redraw is pending or the view is hidden.
    draw();
    return plot_->savePng(path);
}

bool TrendView::exportPdf(const QString& path) {
    draw();
    return plot_->savePdf(path);
}

bool TrendView::exportCsv(const QString& path, QString* error) {
    std::vector<int> rows;
    for (int row = 0; row < kSeriesCount; ++row) {
        if (seriesShown(row)) {
            rows.push_back(row);
        }
    }
    // These point into the recorder's own list, so they serve only until the readings change; they
    // are used up within this call.
    std::vector<const StationReadings*> stations;
    for (const StationReadings& readings : drawn().stations()) {
        if (stationShown(readings.station)) {
            stations.push_back(&readings);
        }
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was. The tests run in order and stop at the first failure, whose reason errorString then
    // gives.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(readingsCsv(stations, spanInView(), rows)) < 0 || !file.commit()) {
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
    // A cancelled dialog gives an empty path.
    if (path.isEmpty()) {
        return;
    }
    // Only the CSV export fills this in; the picture exports report just success or failure, and
    // their warning then ends after the path.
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
