#pragma once

#include "trend/column_reduction.h"
#include "trend/span_statistics.h"
#include "trend/trend_recorder.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QCPAxis;
class QCPGraph;
class QCPItemLine;
class QCustomPlot;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kt::trend {

// Hands the next part of an earlier session's ended exchanges, in order, to the observer;
// false once the whole session has been handed over.
using EarlierSessionParts = std::function<bool(exchange::Observer&)>;

// How much of the session the time axis shows while it follows the readings.
enum class FollowedSpan { LastMinute, LastTenMinutes, LastHour, WholeSession };

// How the value axes are shared.
enum class ValueAxes { PerUnit, PerSeries };

// The "趋势图" tab: the readings over time, one series per chosen register row, failed reads as
// gaps marked on the time axis, writes as marked instants, two markers, and the figures of the
// span in view and between the markers beside the plot. Redraws are queued, at most one per
// screen frame, and a hidden tab draws nothing until it is shown.
class TrendView : public QWidget {
    Q_OBJECT

public:
    explicit TrendView(TrendRecorder& readings, QWidget* parent = nullptr);
    ~TrendView() override;

    void setFollowedSpan(FollowedSpan span);
    void setValueAxes(ValueAxes axes);
    void setSeriesShown(int row, bool shown);
    bool seriesShown(int row) const;
    // Freezes the view; the readings go on being collected.
    void setPaused(bool paused);
    bool following() const { return following_ && !paused_; }
    // An earlier session (its ended exchanges in order, as the commissioning record keeps
    // them) in place of the live readings, whole, until showLiveReadings(); the live readings go
    // on being collected meanwhile.
    void showEarlierSession(const std::vector<exchange::Ended>& exchanges, const QString& title);
    // The same, in parts (from the record: an eight-hour session takes seconds to read): the
    // first at once, each further one in a turn of the event loop of its own, until `parts`
    // says none is left or the view goes back to the live readings.
    void showEarlierSession(EarlierSessionParts parts, const QString& title);
    void showLiveReadings();
    // Says beside the earlier session's title that it could not be read whole: what was read
    // stays shown.
    void showEarlierSessionCut();
    bool showingEarlierSession() const { return earlier_ != nullptr; }

    // Shows `span` and stops following, as zooming or panning does.
    void showSpan(TimeSpan span);
    // Back to following the readings, as a double-click does.
    void follow();
    TimeSpan spanInView() const { return view_; }

    void setMarkers(TimeMs first, TimeMs second);
    void clearMarkers();
    std::optional<TimeSpan> markedSpan() const;

    SpanStatistics figuresInView(int row) const;
    std::optional<SpanStatistics> figuresBetweenMarkers(int row) const;

    // The drawing done, for the tests: the plot and how many redraws it took.
    QCustomPlot* plot() const { return plot_; }
    int redraws() const { return redraws_; }
    // Draws what is due now instead of at the end of the frame.
    void redrawNow();

    bool exportPng(const QString& path);
    bool exportPdf(const QString& path);
    // The readings in view as CSV; false with `error` set when the file could not be written.
    bool exportCsv(const QString& path, QString* error = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TrendRecorder& shown() const { return earlier_ ? *earlier_ : readings_; }
    void buildControls();
    void buildPlot();
    void scheduleRedraw();
    void scheduleFollowingRedraw();
    void redraw();
    // The redraw itself, shown or not (an export draws a hidden view).
    void draw();
    TimeSpan followedSpan() const;
    void drawSeries(const Columns& columns);
    void drawFailures(const Columns& columns);
    void drawWrites(TimeSpan span);
    void drawMarkers();
    void fillFigures();
    void placeValueAxes();
    void fitFigureTables();
    void rangeChangedByOperator();
    void placeMarkerAt(double seconds);
    void chooseExportFile(const QString& filter, const QString& suffix);
    void loadEarlierPart();

    TrendRecorder& readings_;
    std::unique_ptr<TrendRecorder> earlier_;
    EarlierSessionParts earlierParts_;
    QTimer earlierPartDue_;
    QCustomPlot* plot_ = nullptr;
    std::array<QCPGraph*, kSeriesCount> graphs_{};
    std::array<QCPAxis*, kSeriesCount> seriesAxes_{};
    std::vector<QCPAxis*> unitAxes_;
    QCPGraph* failureBand_ = nullptr;
    QCPAxis* failureAxis_ = nullptr;
    std::array<QCPItemLine*, 2> markerLines_{};
    std::array<QAction*, kSeriesCount> seriesActions_{};
    QComboBox* spanChoice_ = nullptr;
    QComboBox* axesChoice_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QTableWidget* viewFigures_ = nullptr;
    QTableWidget* markerFigures_ = nullptr;
    QLabel* markerTitle_ = nullptr;
    QLabel* sessionTitle_ = nullptr;
    QPushButton* liveButton_ = nullptr;

    QTimer frame_;
    QTimer figuresDue_;
    bool dirty_ = true;
    bool following_ = true;
    bool paused_ = false;
    bool settingRange_ = false;
    FollowedSpan followedSpan_ = FollowedSpan::LastTenMinutes;
    ValueAxes valueAxes_ = ValueAxes::PerUnit;
    TimeSpan view_;
    std::array<std::optional<TimeMs>, 2> markers_;
    int nextMarker_ = 0;
    int redraws_ = 0;
};

} // namespace kt::trend
