#pragma once

#include "analysis/analysis_window.h"
#include "analysis/traffic_file.h"
#include "analysis/traffic_log.h"
#include "calibration/calibrator.h"
#include "controller/frm_main.h"
#include "find/finder.h"
#include "record/record_store.h"
#include "record/record_view.h"
#include "record/recorder.h"
#include "serial/comm_control.h"
#include "trend/trend_recorder.h"
#include "ui/calibration_view.h"
#include "ui/find_view.h"
#include "ui/frame_batched_view.h"
#include "ui/main_window.h"
#include "ui/message_box_sink.h"

#include <memory>
#include <optional>

namespace kt {

// The whole program: the window, the port, the controller and the wiring between them.
class Program {
public:
    // `messages` replaces the message boxes (tests record them); null shows real boxes.
    explicit Program(MessageSink* messages = nullptr);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Keeps the commissioning record in the SQLite file `path` from now on.
    void recordTo(const QString& path);
    // Keeps no record this session, and says so where the record is shown.
    void recordNowhere();
    record::RecordStore& recordStore() { return recordStore_; }
    // The "调试记录" tab of the second window.
    record::RecordView& recordView();

    // Startup, then the window is shown centred.
    void start();

    MainWindow& window() { return window_; }
    // The second window; F2 in the main window brings it up.
    AnalysisWindow& analysis() { return analysis_; }
    FrmMain& controller() { return controller_; }
    // The tab "查找设备" and the search it runs on the port.
    find::FindView& findView();
    // The tab "校准" and the calibration it runs on the port.
    calibration::CalibrationView& calibrationView();
    // Where the program's messages go: over the window, brought up to date first.
    MessageSink& messages() { return messages_; }
    CommControl& comm() { return comm_; }

    // What the controller writes to: it holds the changes back from the window until a reply
    // has been handled or a frame has passed.
    FrameBatchedView& view() { return view_; }

    // The readings over time and the second window's tab that shows them.
    trend::TrendRecorder& trendReadings() { return trendReadings_; }
    int trendTab() const { return trendTab_; }
    // Every ended exchange, kept for the "通信记录" tab, and that tab.
    const traffic::TrafficLog& traffic() const { return trafficLog_; }
    int trafficTab() const { return trafficTab_; }
    // Appends every ended exchange to `path` from now on; the reason when it cannot be written.
    std::optional<QString> logTrafficTo(const QString& path);

private:
    // Brings the window up to date before a message covers it.
    bool mayCloseWindow(QWidget& closing);

    class ShownFirst : public MessageSink {
    public:
        ShownFirst(FrameBatchedView& view, MessageSink& messages)
            : view_(view), messages_(messages) {}
        void showMessage(const Message& message) override;
        bool ask(const Message& question) override;

    private:
        FrameBatchedView& view_;
        MessageSink& messages_;
    };

    void connectControls();
    // The second window's tabs, in their order.
    void addTrafficView();
    void addRecordView();
    void addTrendView();
    void addFindView();
    void addCalibrationView();

    // Declared before the controller, so that they outlive its last report.
    record::RecordStore recordStore_;
    std::optional<record::Recorder> recorder_;

    MainWindow window_;
    FrameBatchedView view_;
    MessageBoxSink boxes_;
    ShownFirst messages_;
    // Before the controller that reports to it, so that it outlives it.
    trend::TrendRecorder trendReadings_;
    // Before the controller: they outlive the exchanges it reports.
    traffic::TrafficLog trafficLog_;
    std::unique_ptr<traffic::TrafficFile> trafficFile_;
    CommControl comm_;
    FrmMain controller_;
    AnalysisWindow analysis_;
    // After the second window, so that a search it ends on its way still finds the tab.
    find::Finder finder_;
    calibration::Calibrator calibrator_;
    // The second window's views, owned by its tabs once built; null until then.
    find::FindView* findView_ = nullptr;
    calibration::CalibrationView* calibrationView_ = nullptr;
    int trendTab_ = -1;
    int trafficTab_ = -1;
    record::RecordView* recordView_ = nullptr;
};

} // namespace kt
