#pragma once

#include "trend/column_reduction.h"
#include "trend/series_store.h"
#include "trend/trend_recorder.h"

#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QCPAxis;
class QCPAxisTickerDateTime;
class QCPRange;
class QCPGraph;
class QCPItemLine;
class QCPItemText;
class QCustomPlot;
class QWidget;

namespace kt::trend {

// How the value axes are shared.
enum class ValueAxes { PerUnit, PerSeries };

// The series' name in the window's words: its row label and unit.
QString seriesName(int row);
QColor seriesColour(int row);
// A station's series where more than one station was read: "站 2 温度值".
QString stationSeriesName(int station, const QString& name);

// The trend drawn with QCustomPlot: per station read, one graph per register row (its row's
// colour, a line style of its own per station) on the value axes chosen, the
// failed reads as a band at the foot of the plot, a mark per write, the two markers with their
// times, the legend in a row above the plot and the time axis. What the operator does with the
// mouse comes out as signals; what is shown is decided elsewhere.
class TrendPlot : public QObject {
    Q_OBJECT

public:
    // The plot widget is a child of `parent`.
    explicit TrendPlot(QWidget* parent);

    QCustomPlot* widget() const { return plot_; }
    // The pixel columns the time axis spans.
    int columns() const;

    void setSeriesShown(int row, bool shown);
    bool seriesShown(int row) const;
    void setStationShown(int station, bool shown);
    bool stationShown(int station) const;
    void setValueAxes(ValueAxes axes);

    // Marks the writes of `writes` not marked yet: `writes` is the whole list of the readings
    // shown, in order; a list shorter than the marks made starts them again.
    void markWrites(const std::vector<WriteMark>& writes);
    void removeWriteMarks();

    void draw(const TrendRecorder& readings, TimeSpan span,
              const std::array<std::optional<TimeMs>, 2>& markers);

    bool savePng(const QString& path);
    bool savePdf(const QString& path);

signals:
    // The time axis was dragged to `span`.
    void dragged(TimeSpan span);
    // The wheel asks for the span in view scaled by `factor` about `at`.
    void zoomAsked(TimeMs at, double factor);
    // A right-click at `at`.
    void markerAsked(TimeMs at);
    // A double-click.
    void followAsked();

private:
    struct WriteMarkItems {
        TimeMs at = 0;
        QCPItemLine* line = nullptr;
        QCPItemText* text = nullptr;
    };

    void buildAxes();
    void buildLegend();
    void connectMouse();
    void drawTimeAxis(TimeSpan span);
    // The graphs of each station in `readings`, made for a station not drawn before.
    void takeStations(const TrendRecorder& readings);
    void showGraphs();
    // Draws one station's graphs; widens `extents` (per value axis) by what they drew.
    void drawSeries(const std::array<QCPGraph*, kSeriesCount>& graphs, const SeriesStore& store,
                    const Columns& columns, std::map<QCPAxis*, QCPRange>& extents);
    // The failed reads of the shown stations as a band at the foot of the plot.
    void drawFailures(std::vector<TimeSpan> runs, TimeSpan span);
    void showWriteMarks(TimeSpan span);
    void drawMarkers(const std::array<std::optional<TimeMs>, 2>& markers);
    void fitLegend();
    void placeValueAxes();

    QCustomPlot* plot_ = nullptr;
    QSharedPointer<QCPAxisTickerDateTime> timeTicker_;
    using Graphs = std::array<QCPGraph*, kSeriesCount>;
    Graphs makeGraphs(Qt::PenStyle line);
    // The graphs of each station drawn, or before the first read the first station's.
    std::vector<std::pair<int, Graphs>> graphSets() const;

    // Made with the plot, so that they come first, and taken by the first station read.
    Graphs firstGraphs_{};
    // Per station number, its graphs by row; hidden stations and shown rows.
    std::map<int, Graphs> graphs_;
    std::set<int> hiddenStations_;
    // The stations of the readings drawn last.
    std::set<int> drawnStations_;
    std::array<bool, kSeriesCount> rowsShown_{};
    std::array<QCPAxis*, kSeriesCount> seriesAxes_{};
    std::vector<QCPAxis*> unitAxes_;
    QCPGraph* failureBand_ = nullptr;
    QCPAxis* failureAxis_ = nullptr;
    std::array<QCPItemLine*, 2> markerLines_{};
    // Made when a marker is first placed.
    std::array<QCPItemText*, 2> markerTimes_{};
    std::vector<WriteMarkItems> writeMarks_;
    ValueAxes valueAxes_ = ValueAxes::PerUnit;
    bool datedTimeAxis_ = false;
    bool settingRange_ = false;
    // The plot width and shown series the legend was laid out for.
    int legendWidth_ = -1;
};

} // namespace kt::trend
