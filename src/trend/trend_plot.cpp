/*
 * Draws the readings of one or more stations with QCustomPlot, along with failed reads, writes and
 * two markers. draw is the main path: it matches the graphs to the stations, sets the time axis,
 * reduces each store to pixel columns and fits the value axes to what is visible. Changes of
 * visibility or axis mode only rearrange graphs, legend and axes; the data follows at the next
 * draw. Mouse input never changes the stored state here but is passed on as signals carrying times
 * in milliseconds.
 */
#include "trend_plot.h"

#include "operations/register_table.h"

#include <QDateTime>
#include <QFontMetrics>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kt::trend {

namespace {

// The most write marks drawn in one view (the latest ones).
constexpr std::size_t kMostWriteMarks = 100;
// The failure band's height, as a share of the plot's.
constexpr double kFailureBandShare = 0.04;
// What one step of the wheel scales the span in view by.
constexpr double kZoomPerWheelStep = 0.85;
// The least room between two time axis tick labels, so that they never run into each other.
constexpr int kTimeTickGap = 30;

// Indexed by register row, so the order here ties a colour to a row.
const std::array<QColor, kSeriesCount> kSeriesColours{
    QColor(0xd6, 0x27, 0x28), QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
    QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
    QColor(0x17, 0xbe, 0xcf)};

// The line of the first station's series, then of the second, ...: the colour says the row.
const std::array<Qt::PenStyle, 5> kStationLines{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                Qt::DashDotLine, Qt::DashDotDotLine};

// The last figure is the opacity, so that curves under the band can still be seen.
const QColor kFailureColour(220, 30, 30, 110);
const QColor kWriteColour(0, 120, 0);
const std::array<QColor, 2> kMarkerColours{QColor(30, 30, 200), QColor(200, 30, 200)};

const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kDatedTimeFormat = QStringLiteral("hh:mm:ss\nyyyy-MM-dd");

double axisSeconds(TimeMs at) {
    return static_cast<double>(at) / 1000.0;
}
// Rounded, not cut off: a time with a fraction is seldom exact as a double and could otherwise
// lose a millisecond.
TimeMs epochMs(double seconds) {
    return static_cast<TimeMs>(std::llround(seconds * 1000.0));
}

// The units of the register table, each once, in row order.
QStringList tableUnits() {
    // A unit's place in this list is also its place in unitAxes_, so buildAxes and placeValueAxes
    // have to work from the same order.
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

// A span whose first and last instant fall on different days, in local time.
bool crossesMidnight(TimeSpan span) {
    // The span's end is exclusive, so one that stops exactly at midnight still lies within a
    // single day.
    return QDateTime::fromMSecsSinceEpoch(span.from).date() !=
           QDateTime::fromMSecsSinceEpoch(span.to - 1).date();
}

// A line from the foot to the top of the plot at one instant.
QCPItemLine* instantLine(QCustomPlot* plot, const QPen& pen) {
    // The plot takes ownership of the item when it is constructed and deletes it, so no caller has
    // to.
    auto* line = new QCPItemLine(plot);
    line->setPen(pen);
    for (QCPItemPosition* end : {line->start, line->end}) {
        // The time moves with the axis, while the height is a share of the axis rectangle (0 at
        // its top, 1 at its foot), so a change of value range does not touch the line.
        end->setTypeX(QCPItemPosition::ptPlotCoords);
        end->setTypeY(QCPItemPosition::ptAxisRectRatio);
    }
    return line;
}

void placeLine(QCPItemLine* line, double seconds) {
    line->start->setCoords(seconds, 0);
    line->end->setCoords(seconds, 1);
}

// A text beside an instant, placed in plot time and as a share of the plot's height.
QCPItemText* instantText(QCustomPlot* plot, const QColor& colour, Qt::Alignment alignment) {
    auto* text = new QCPItemText(plot);
    text->position->setTypeX(QCPItemPosition::ptPlotCoords);
    text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    text->setPositionAlignment(alignment);
    text->setPadding(QMargins(3, 0, 3, 0));
    text->setColor(colour);
    return text;
}

} // namespace

QString seriesName(int row) {
    const QString unit = registerUnit(row);
    return unit.isEmpty() ? registerLabel(row)
                          : QStringLiteral("%1 (%2)").arg(registerLabel(row), unit);
}

QColor seriesColour(int row) {
    return kSeriesColours[static_cast<std::size_t>(row)];
}

QString stationSeriesName(int station, const QString& name) {
    return TrendPlot::tr("站 %1 %2").arg(station).arg(name);
}

// The order of the steps matters: the legend and the axis placement work on graphs that buildAxes
// creates. No graph is visible yet at the end, so placeValueAxes hides all value axes for now.
TrendPlot::TrendPlot(QWidget* parent) : QObject(parent), plot_(new QCustomPlot(parent)) {
    plot_->setObjectName(QStringLiteral("trendPlot"));
    plot_->setNoAntialiasingOnDrag(true);
    // Only dragging is left to the library, and only sideways; wheel zooming is handled in
    // connectMouse, as the span in view is set from outside through draw.
    plot_->setInteractions(QCP::iRangeDrag);
    plot_->axisRect()->setRangeDrag(Qt::Horizontal);
    timeTicker_ = QSharedPointer<QCPAxisTickerDateTime>::create();
    timeTicker_->setDateTimeFormat(kTimeFormat);
    timeTicker_->setDateTimeSpec(Qt::LocalTime);
    plot_->xAxis->setTicker(timeTicker_);
    plot_->xAxis->setLabel(tr("时间"));
    buildAxes();
    buildLegend();
    for (std::size_t index = 0; index < markerLines_.size(); ++index) {
        markerLines_[index] = instantLine(plot_, QPen(kMarkerColours[index], 1.5, Qt::DashLine));
        markerLines_[index]->setVisible(false);
    }
    connectMouse();
    placeValueAxes();
}

// Both kinds of value axes are created once, one per unit and one per row, and switching between
// them later only shows, hides and reassigns them.
void TrendPlot::buildAxes() {
    const QStringList units = tableUnits();
    for (int index = 0; index < units.size(); ++index) {
        // The plot already has a left and a right axis, which serve the first two units; further
        // ones are added outside them on alternating sides.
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
    }
    // Has to come after the unit axes, because makeGraphs attaches new graphs to the first of
    // them.
    firstGraphs_ = makeGraphs(kStationLines[0]);
    failureAxis_ = plot_->axisRect()->addAxis(QCPAxis::atRight);
    failureAxis_->setVisible(false);
    // The range is 0 to 25, so a band drawn from 0 to 1 fills the lowest 4 percent of the plot,
    // whatever the value axes show.
    failureAxis_->setRange(0, 1.0 / kFailureBandShare);
    failureBand_ = plot_->addGraph(plot_->xAxis, failureAxis_);
    failureBand_->setName(tr("读取失败"));
    // Without a line only the filled area between the points and zero is left, which makes the
    // band.
    failureBand_->setPen(Qt::NoPen);
    failureBand_->setBrush(kFailureColour);
    failureBand_->setAdaptiveSampling(false);
}

// In a row of its own above the plot, so that it never covers a curve; as many entries a line
// as the width takes (fitLegend).
void TrendPlot::buildLegend() {
    plot_->legend->setVisible(true);
    // Taken out of the inset layout first, since an element can be in one layout only. The new row
    // 0 pushes the plot area down to row 1.
    plot_->axisRect()->insetLayout()->take(plot_->legend);
    plot_->plotLayout()->insertRow(0);
    plot_->plotLayout()->addElement(0, 0, plot_->legend);
    // A stretch factor must be above 0; one this small leaves the legend little more than the
    // height it needs and gives the rest to the plot.
    plot_->plotLayout()->setRowStretchFactor(0, 0.001);
    plot_->legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot_->legend->setBorderPen(Qt::NoPen);
    plot_->legend->setMargins(QMargins(4, 2, 4, 0));
}

void TrendPlot::connectMouse() {
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange& range) {
                // draw sets the range too, and without this check every redraw would be reported
                // as a drag by the user.
                if (!settingRange_) {
                    emit dragged({epochMs(range.lower), epochMs(range.upper)});
                }
            });
    connect(plot_, &QCustomPlot::mouseWheel, this, [this](QWheelEvent* event) {
        // Wheel turns over the legend or the axis labels are ignored, as they point at no instant
        // in the plot.
        if (plot_->axisRect()->rect().contains(event->position().toPoint())) {
            // One wheel notch is 120 units. A notch forwards gives 0.85, two give about 0.72, and
            // one backwards gives about 1.18, which widens the span. The instant under the pointer
            // goes along, so that the receiver can zoom around it.
            emit zoomAsked(epochMs(plot_->xAxis->pixelToCoord(event->position().x())),
                           std::pow(kZoomPerWheelStep, event->angleDelta().y() / 120.0));
        }
    });
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, &TrendPlot::followAsked);
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::RightButton) {
            emit markerAsked(epochMs(plot_->xAxis->pixelToCoord(event->position().x())));
        }
    });
}

int TrendPlot::columns() const {
    // Never 0, even while the plot has no width yet: drawFailures and drawTimeAxis calculate with
    // it, the former dividing by it.
    return std::max(1, plot_->axisRect()->width());
}

void TrendPlot::setSeriesShown(int row, bool shown) {
    rowsShown_[static_cast<std::size_t>(row)] = shown;
    // Updates visibility, legend and axes but does not replot; the curve of a row just switched on
    // gets its points in the next draw.
    showGraphs();
}

bool TrendPlot::seriesShown(int row) const {
    return rowsShown_[static_cast<std::size_t>(row)];
}

void TrendPlot::setStationShown(int station, bool shown) {
    // Only hidden stations are remembered, so one that turns up for the first time is shown.
    if (shown) {
        hiddenStations_.erase(station);
    } else {
        hiddenStations_.insert(station);
    }
    showGraphs();
}

bool TrendPlot::stationShown(int station) const {
    return !hiddenStations_.contains(station);
}

// Makes one graph per row with the given line style. They start invisible and on the first unit
// axis; showGraphs and placeValueAxes then decide whether and where they appear.
TrendPlot::Graphs TrendPlot::makeGraphs(Qt::PenStyle line) {
    Graphs graphs{};
    for (int row = 0; row < kSeriesCount; ++row) {
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, unitAxes_[0]);
        graph->setName(seriesName(row));
        graph->setPen(QPen(kSeriesColours[row], 1, line));
        graph->setAntialiased(false);
        graph->setVisible(false);
        // The points are reduced to pixel columns already.
        graph->setAdaptiveSampling(false);
        graphs[static_cast<std::size_t>(row)] = graph;
    }
    return graphs;
}

std::vector<std::pair<int, TrendPlot::Graphs>> TrendPlot::graphSets() const {
    // Before the first station arrives, the starting graphs stand in under number 0, so that the
    // loops over the sets also work on an empty plot.
    if (graphs_.empty()) {
        return {{0, firstGraphs_}};
    }
    return {graphs_.begin(), graphs_.end()};
}

void TrendPlot::takeStations(const TrendRecorder& readings) {
    std::set<int> stations;
    for (const StationReadings& station : readings.stations()) {
        stations.insert(station.station);
    }
    // The usual case on a redraw: with the same stations, names, legend and axes are left as they
    // are.
    if (stations == drawnStations_) {
        return;
    }
    drawnStations_ = std::move(stations);
    // The first station ever seen takes over the starting graphs and their solid line. The second
    // gets the dashed style, and the sixth is solid again (5 % 5 = 0). Sets are never removed, so
    // a station that comes back keeps its style.
    for (const int station : drawnStations_) {
        if (!graphs_.contains(station)) {
            graphs_.emplace(station,
                            graphs_.empty()
                                ? firstGraphs_
                                : makeGraphs(kStationLines[graphs_.size() % kStationLines.size()]));
        }
    }
    // The station in the names once there is more than one; the graphs of stations not in these
    // readings (another session's) empty.
    for (auto& [station, graphs] : graphs_) {
        for (int row = 0; row < kSeriesCount; ++row) {
            QCPGraph* graph = graphs[static_cast<std::size_t>(row)];
            graph->setName(drawnStations_.size() > 1 ? stationSeriesName(station, seriesName(row))
                                                     : seriesName(row));
            if (!drawnStations_.contains(station)) {
                // drawSeries only visits the stations of the current readings, so old points would
                // otherwise stay in these graphs.
                graph->data()->clear();
            }
        }
    }
    showGraphs();
}

void TrendPlot::showGraphs() {
    // The shown series by station and row, then the failure band.
    plot_->legend->clearItems();
    for (const auto& [station, graphs] : graphSets()) {
        for (int row = 0; row < kSeriesCount; ++row) {
            QCPGraph* graph = graphs[static_cast<std::size_t>(row)];
            // The station check is skipped while graphs_ is empty, since the starting graphs
            // belong to no station yet.
            graph->setVisible(seriesShown(row) && stationShown(station) &&
                              (graphs_.empty() || drawnStations_.contains(station)));
            if (graph->visible()) {
                graph->addToLegend();
            }
        }
    }
    failureBand_->addToLegend();
    // No widget has this width, so the next draw is bound to fit the new entries again.
    legendWidth_ = -1;
    // Comes last because an axis is shown or hidden according to the visibility just set on its
    // graphs.
    placeValueAxes();
}

void TrendPlot::setValueAxes(ValueAxes axes) {
    valueAxes_ = axes;
    placeValueAxes();
}

void TrendPlot::placeValueAxes() {
    const QStringList units = tableUnits();
    // Several rows can share a unit axis, so all are hidden first and then shown again by any
    // visible row. Hiding them row by row would let a hidden row take away the axis of a visible
    // one.
    for (QCPAxis* axis : unitAxes_) {
        axis->setVisible(false);
    }
    for (int row = 0; row < kSeriesCount; ++row) {
        QCPAxis* axis = valueAxes_ == ValueAxes::PerUnit
                            ? unitAxes_[static_cast<std::size_t>(units.indexOf(registerUnit(row)))]
                            : seriesAxes_[row];
        bool shown = false;
        for (const auto& [station, graphs] : graphSets()) {
            // Hidden graphs are moved as well, so that they are on the right axis once they are
            // shown.
            graphs[static_cast<std::size_t>(row)]->setValueAxis(axis);
            shown = shown || graphs[static_cast<std::size_t>(row)]->visible();
        }
        // In per-unit mode this hides every row's own axis; in per-series mode only those of rows
        // with no visible graph.
        seriesAxes_[row]->setVisible(valueAxes_ == ValueAxes::PerSeries && shown);
        if (shown) {
            axis->setVisible(true);
        }
    }
}

void TrendPlot::markWrites(const std::vector<WriteMark>& writes) {
    // Fewer writes than marks means another or a cleared list, so the marks are built anew.
    // Otherwise only the new tail is added: with 3 marks and 5 writes, items are made for indexes
    // 3 and 4. The entries already marked are taken to be unchanged, so a list that differs there
    // must be announced by a shorter one first.
    if (writes.size() < writeMarks_.size()) {
        removeWriteMarks();
    }
    for (std::size_t index = writeMarks_.size(); index < writes.size(); ++index) {
        const WriteMark& mark = writes[index];
        const double at = axisSeconds(mark.at);
        QCPItemLine* line = instantLine(plot_, QPen(kWriteColour, 1.5));
        placeLine(line, at);
        QCPItemText* text = instantText(plot_, kWriteColour, Qt::AlignLeft | Qt::AlignVCenter);
        // Nine tenths of the way down the plot, away from the marker times at its top.
        text->position->setCoords(at, 0.9);
        text->setText(writeMarkText(mark));
        // The time is kept beside the items because showWriteMarks searches by it; this needs the
        // writes to come in time order.
        writeMarks_.push_back({mark.at, line, text});
    }
}

void TrendPlot::removeWriteMarks() {
    // removeItem deletes the item, so the pointers are dead after this loop and are dropped right
    // away.
    for (const WriteMarkItems& mark : writeMarks_) {
        plot_->removeItem(mark.line);
        plot_->removeItem(mark.text);
    }
    writeMarks_.clear();
}

void TrendPlot::draw(const TrendRecorder& readings, TimeSpan span,
                     const std::array<std::optional<TimeMs>, 2>& markers) {
    // First, because the later steps look up graphs by station and may need the legend this
    // rebuilds.
    takeStations(readings);
    // Also true after showGraphs has reset the width; at an unchanged size with unchanged entries
    // the legend is not measured again.
    if (legendWidth_ != plot_->width()) {
        fitLegend();
    }
    // Before the markers, which read the axis range and datedTimeAxis_ set here.
    drawTimeAxis(span);
    std::map<QCPAxis*, QCPRange> extents;
    std::vector<TimeSpan> failures;
    for (const StationReadings& station : readings.stations()) {
        // Found per station, since each store has its own indexes; span and width are the same, so
        // the columns line up.
        const Columns columns = pixelColumns(station.store, span, this->columns());
        drawSeries(graphs_.at(station.station), station.store, columns, extents);
        if (stationShown(station.station)) {
            const std::vector<TimeSpan> runs = failureRuns(station.store, columns);
            failures.insert(failures.end(), runs.begin(), runs.end());
        }
    }
    // Only axes that got a value are rescaled; the others keep the range they had.
    for (auto [axis, range] : extents) {
        // Five percent on either side, with a lower bound for flat curves: a constant 50 has no
        // extent of its own and gets 0.051, so the axis runs from 49.949 to 50.051.
        const double margin = std::max(range.size() * 0.05, std::abs(range.center()) * 1e-3 + 1e-3);
        axis->setRange(range.lower - margin, range.upper + margin);
    }
    drawFailures(std::move(failures), span);
    showWriteMarks(span);
    drawMarkers(markers);
    plot_->replot();
}

// Ticks far enough apart for their labels; the date under the time once the span reaches into
// another day.
void TrendPlot::drawTimeAxis(TimeSpan span) {
    // Held only around setRange, whose signal is handled at once, so that connectMouse does not
    // take the change for a drag.
    settingRange_ = true;
    plot_->xAxis->setRange(axisSeconds(span.from), axisSeconds(span.to));
    settingRange_ = false;
    datedTimeAxis_ = crossesMidnight(span);
    timeTicker_->setDateTimeFormat(datedTimeAxis_ ? kDatedTimeFormat : kTimeFormat);
    // The widest line of a label: the date where it is shown, else the time.
    const int labelWidth = QFontMetrics(plot_->xAxis->tickLabelFont())
                               .horizontalAdvance(datedTimeAxis_ ? QStringLiteral("0000-00-00")
                                                                 : QStringLiteral("00:00:00"));
    // With 800 pixels and labels 50 wide there is room for 10 ticks (800 / 80). At least two are
    // asked for, however narrow the plot.
    timeTicker_->setTickCount(std::max(2, columns() / (labelWidth + kTimeTickGap)));
}

void TrendPlot::drawSeries(const std::array<QCPGraph*, kSeriesCount>& graphs,
                           const SeriesStore& store, const Columns& columns,
                           std::map<QCPAxis*, QCPRange>& extents) {
    for (int row = 0; row < kSeriesCount; ++row) {
        QCPGraph* graph = graphs[static_cast<std::size_t>(row)];
        if (!graph->visible()) {
            // A hidden series keeps no old points to flash up later, and it has no part in the
            // range of its axis.
            graph->data()->clear();
            continue;
        }
        const std::vector<PlotPoint> points = reduceSeries(store, row, columns);
        QVector<QCPGraphData> data;
        data.reserve(static_cast<qsizetype>(points.size()));
        // Starting the wrong way round means that low <= high stays false when there is no value
        // at all, and no range is recorded.
        double low = INFINITY;
        double high = -INFINITY;
        for (const PlotPoint& point : points) {
            data.append(QCPGraphData(point.seconds, point.value));
            if (!std::isnan(point.value)) {
                low = std::min(low, point.value);
                high = std::max(high, point.value);
            }
        }
        // The points come in column order and so in time order; saying that they are sorted spares
        // the plot from sorting them.
        graph->data()->set(data, true);
        if (low <= high) {
            // Series that share an axis, by unit or across stations, widen one common range; the
            // first one to arrive sets it.
            auto [found, added] = extents.try_emplace(graph->valueAxis(), low, high);
            if (!added) {
                found->second.lower = std::min(found->second.lower, low);
                found->second.upper = std::max(found->second.upper, high);
            }
        }
    }
}

void TrendPlot::drawFailures(std::vector<TimeSpan> runs, TimeSpan span) {
    // The time that one pixel column stands for, 0.5 seconds for ten minutes on 1200 pixels.
    const double columnSeconds = axisSeconds(span.length()) / columns();
    // The stations' runs in time order, each at least a column wide, those that overlap as one.
    std::sort(runs.begin(), runs.end(),
              [](const TimeSpan& one, const TimeSpan& other) { return one.from < other.from; });
    std::vector<QCPRange> bands;
    for (const TimeSpan& run : runs) {
        const double from = axisSeconds(run.from);
        // A single failed read makes a run of no length, which would not be visible without this
        // widening.
        const double to = std::max(axisSeconds(run.to), from + columnSeconds);
        // Sorted by start, a run can only overlap the last band. The larger end is kept, because a
        // run may lie wholly inside it: 10 to 20 and then 15 to 18 stays 10 to 20.
        if (!bands.empty() && from <= bands.back().upper) {
            bands.back().upper = std::max(bands.back().upper, to);
        } else {
            bands.emplace_back(from, to);
        }
    }
    QVector<QCPGraphData> band;
    for (const QCPRange& range : bands) {
        // Up, across and down again: each band is a rectangle, and between two bands the graph
        // runs along 0, where there is nothing to fill.
        band << QCPGraphData(range.lower, 0) << QCPGraphData(range.lower, 1)
             << QCPGraphData(range.upper, 1) << QCPGraphData(range.upper, 0);
    }
    failureBand_->data()->set(band, true);
}

// The latest kMostWriteMarks marks in the span are shown, the others hidden.
void TrendPlot::showWriteMarks(TimeSpan span) {
    const auto before = [](const WriteMarkItems& mark, TimeMs at) { return mark.at < at; };
    const auto end = std::lower_bound(writeMarks_.begin(), writeMarks_.end(), span.to, before);
    auto first = std::lower_bound(writeMarks_.begin(), end, span.from, before);
    // With 250 marks in the span, first moves up to the 100th from the end. With 30 the step back
    // is only 30, so it never goes before the span's first mark.
    first = std::max(first, end - static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                      static_cast<std::size_t>(end - first), kMostWriteMarks)));
    for (auto mark = writeMarks_.begin(); mark != writeMarks_.end(); ++mark) {
        const bool shown = mark >= first && mark < end;
        mark->line->setVisible(shown);
        mark->text->setVisible(shown);
    }
}

void TrendPlot::drawMarkers(const std::array<std::optional<TimeMs>, 2>& markers) {
    for (std::size_t index = 0; index < markers.size(); ++index) {
        markerLines_[index]->setVisible(markers[index].has_value());
        // The text item is created when its marker is first set, so until then there is nothing to
        // hide.
        if (markerTimes_[index] != nullptr) {
            markerTimes_[index]->setVisible(markers[index].has_value());
        }
        if (!markers[index]) {
            continue;
        }
        if (markerTimes_[index] == nullptr) {
            QCPItemText* text = instantText(plot_, kMarkerColours[index], Qt::AlignTop);
            // The second marker's time a line lower, so that two close markers stay readable.
            if (index == 1) {
                text->setPadding(text->padding() +
                                 QMargins(0, QFontMetrics(text->font()).height(), 0, 0));
            }
            markerTimes_[index] = text;
        }
        const double at = axisSeconds(*markers[index]);
        // Right of the middle the text goes to the left of its line, otherwise to the right.
        placeLine(markerLines_[index], at);
        // On the side of the line with the more room, so that it is seen whole.
        const bool leftOfLine = at > plot_->xAxis->range().center();
        markerTimes_[index]->setPositionAlignment(Qt::AlignTop |
                                                  (leftOfLine ? Qt::AlignRight : Qt::AlignLeft));
        // Height 0 is the top edge of the plot, and the text hangs down from there.
        markerTimes_[index]->position->setCoords(at, 0);
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(*markers[index]);
        markerTimes_[index]->setText(time.toString(datedTimeAxis_
                                                       ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                                       : QStringLiteral("hh:mm:ss.zzz")));
    }
}

// As many legend entries a line as the plot's width takes, the widest entry setting the
// column width.
void TrendPlot::fitLegend() {
    // Remembered so that draw fits the legend again only after a resize or a change of entries.
    legendWidth_ = plot_->width();
    QCPLegend* legend = plot_->legend;
    int widest = 1;
    for (int index = 0; index < legend->itemCount(); ++index) {
        // A wrapped legend's last line may have empty cells.
        if (const QCPAbstractLegendItem* item = legend->item(index)) {
            widest = std::max(widest, item->minimumOuterSizeHint().width());
        }
    }
    const int room = plot_->width() - legend->margins().left() - legend->margins().right();
    // Spacing lies only between entries, so one is added to the room to make the division exact.
    // With 500 pixels of room, entries of 120 and a spacing of 8, 508 / 128 gives 3; a fourth
    // would need 504 pixels.
    const int perLine =
        std::max(1, (room + legend->columnSpacing()) / (widest + legend->columnSpacing()));
    legend->setWrap(perLine);
    // Setting the wrap alone does not move entries that are already placed; the second argument
    // lays them out again.
    legend->setFillOrder(QCPLegend::foColumnsFirst, true);
}

bool TrendPlot::savePng(const QString& path) {
    // Saved at the widget's own size, because the curves were reduced to that many columns. The
    // file shows what the last draw left in the graphs.
    return plot_->savePng(path, plot_->width(), plot_->height());
}

bool TrendPlot::savePdf(const QString& path) {
    return plot_->savePdf(path, plot_->width(), plot_->height());
}

} // namespace kt::trend
