#pragma once

#include "trend/column_reduction.h"
#include "trend/series_store.h"
#include "trend/trend_recorder.h"

#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QCPAxis;
class QCPAxisTickerDateTime;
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

// The trend drawn with QCustomPlot: one graph per register row on the value axes chosen, the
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
    void setValueAxes(ValueAxes axes);

    // Marks the writes of `writes` not marked yet: `writes` is the whole list of the readings
    // shown, in order; a list shorter than the marks made starts them again.
    void markWrites(const std::vector<WriteMark>& writes);
    void removeWriteMarks();

    void draw(const SeriesStore& store, TimeSpan span,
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
    void drawSeries(const SeriesStore& store, const Columns& columns);
    void drawFailures(const SeriesStore& store, const Columns& columns);
    void showWriteMarks(TimeSpan span);
    void drawMarkers(const std::array<std::optional<TimeMs>, 2>& markers);
    void fitLegend();
    void placeValueAxes();

    QCustomPlot* plot_ = nullptr;
    QSharedPointer<QCPAxisTickerDateTime> timeTicker_;
    std::array<QCPGraph*, kSeriesCount> graphs_{};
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
