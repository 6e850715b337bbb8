#pragma once

#include "trend/span_statistics.h"
#include "trend/trend_plot.h"
#include "trend/trend_recorder.h"
#include "trend/trend_view_state.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QBoxLayout;
class QComboBox;
class QCustomPlot;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace kt::trend {

// Hands the next part of an earlier session's ended exchanges, in order, to the observer;
// false once the whole session has been handed over.
using EarlierSessionParts = std::function<bool(exchange::Observer&)>;

// Hands the next part of this session's ended exchanges sent in a span, as the record keeps
// them, to the observer: true while more follow, false once all are handed, nullopt when they
// could not be read.
using RecordedSpanParts = std::function<std::optional<bool>(exchange::Observer&)>;
// The parts of a span.
using RecordedSpan = std::function<RecordedSpanParts(TimeSpan)>;

// The "趋势图" tab: its controls, the plot (TrendPlot) and, under it, the figures of the span in
// view and between the markers, side by side where the width takes both whole, else one above
// the other, scrolling where the height does not take them. What is in view is kept by
// TrendViewState. Redraws are queued, at most one per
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
    // Where more than one station was read, each station's curves are chosen too.
    void setStationShown(int station, bool shown);
    bool stationShown(int station) const;
    // Freezes the view; the readings go on being collected.
    void setPaused(bool paused);
    bool following() const { return state_.following(); }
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

    // Shows `span` and stops following, as dragging the time axis does.
    void showSpan(TimeSpan span);
    // Back to following the readings, as a double-click does.
    void follow();
    TimeSpan spanInView() const { return state_.spanInView(); }

    void setMarkers(TimeMs first, TimeMs second);
    void clearMarkers();
    std::optional<TimeSpan> markedSpan() const { return state_.markedSpan(); }

    // The figures of `row` of the `slot`th station read (in the order of their numbers).
    SpanStatistics figuresInView(int row, std::size_t slot = 0) const;
    std::optional<SpanStatistics> figuresBetweenMarkers(int row, std::size_t slot = 0) const;

    // Whether the commissioning record keeps every read of this session (asked at each redraw):
    // what the note over a span that reaches into the reduced reads says of them.
    void setEveryReadRecorded(std::function<bool()> recorded) {
        everyReadRecorded_ = std::move(recorded);
    }
    // Where a span of at most kLongestRecordedSpanMs reaches into the reduced reads, its reads
    // are read back from the record through `span`, a part per turn of the event loop, and
    // once all are there drawn one by one.
    void setRecordedSpan(RecordedSpan span) { recordedSpan_ = std::move(span); }
    static constexpr TimeMs kLongestRecordedSpanMs = 10 * 60'000;
    bool drawingRecordedReads() const { return recorded_ != nullptr; }
    // The note shown while the span in view reaches into the reduced reads; empty otherwise.
    QString reducedNote() const;

    // The drawing done, for the tests: the plot and how many redraws it took.
    QCustomPlot* plot() const { return plot_->widget(); }
    int redraws() const { return redraws_; }
    // Draws what is due now instead of at the end of the frame.
    void redrawNow();

    bool exportPng(const QString& path);
    bool exportPdf(const QString& path);
    // The readings in view as CSV; false with `error` set when the file could not be written.
    bool exportCsv(const QString& path, QString* error = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const TrendRecorder& shown() const { return earlier_ ? *earlier_ : readings_; }
    // What is drawn and figured: the reads read back from the record for the span in view, or
    // those shown.
    const TrendRecorder& drawn() const { return recorded_ ? *recorded_ : shown(); }
    bool reachesReducedReads(const TrendRecorder& readings, TimeSpan span,
                             std::size_t* blockReads = nullptr) const;
    // Reads the span in view back from the record where that is how it is drawn best.
    void takeRecordedReads();
    void loadRecordedPart();
    void connectPlot();
    void buildControls();
    void buildFigures();
    void scheduleRedraw();
    void scheduleFollowingRedraw();
    void redraw();
    // The redraw itself, shown or not (an export draws a hidden view).
    void draw();
    void fillFigures();
    void fitFigureTables(bool afresh);
    // The figure rows and the station choices for the stations read, once they change.
    void takeStations();
    void showFigureRows();
    void showReducedNote();
    const SeriesStore& storeAt(std::size_t slot) const;
    void arrangeFigures();
    void chooseExportFile(const QString& filter, const QString& suffix);
    void loadEarlierPart();

    TrendRecorder& readings_;
    std::unique_ptr<TrendRecorder> earlier_;
    EarlierSessionParts earlierParts_;
    QTimer earlierPartDue_;
    TrendPlot* plot_ = nullptr;
    TrendViewState state_;
    std::array<QAction*, kSeriesCount> seriesActions_{};
    QMenu* seriesMenu_ = nullptr;
    std::vector<QAction*> stationActions_;
    // The stations the figure rows and the station choices are for.
    std::vector<int> stations_;
    QComboBox* spanChoice_ = nullptr;
    QComboBox* axesChoice_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QTableWidget* viewFigures_ = nullptr;
    QTableWidget* markerFigures_ = nullptr;
    QBoxLayout* figuresLayout_ = nullptr;
    QScrollArea* figuresArea_ = nullptr;
    QLabel* markerTitle_ = nullptr;
    QLabel* sessionTitle_ = nullptr;
    QLabel* reducedNote_ = nullptr;
    std::function<bool()> everyReadRecorded_;
    RecordedSpan recordedSpan_;
    std::unique_ptr<TrendRecorder> recorded_;
    TimeSpan recordedFor_;
    // The span being read back, its parts and what they have handed so far.
    RecordedSpanParts recordedParts_;
    std::unique_ptr<TrendRecorder> recording_;
    TimeSpan recordingFor_;
    QTimer recordedPartDue_;
    QPushButton* liveButton_ = nullptr;

    QTimer frame_;
    QTimer figuresDue_;
    bool dirty_ = true;
    int redraws_ = 0;
};

} // namespace kt::trend
