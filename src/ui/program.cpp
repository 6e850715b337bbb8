/*
 * Joins the main window, the serial line, the controller and the second window's tabs into one
 * running program. Clicks and edits in the main window go to the controller, while exchanges on
 * the line go out through its exchanges() to the observers registered here. Tabs are registered as
 * factories that run when the second window builds its views, and some use pointers that earlier
 * factories set. Closing either window passes through one guard, which looks after a running
 * calibration.
 */
#include "program.h"

#include "analysis/traffic_view.h"
#include "core/messages.h"
#include "modbus/instrument_protocol.h"
#include "record/operator_name.h"
#include "record/session_replay.h"
#include "serial/port_resolver.h"
#include "trend/trend_view.h"
#include "ui/selection_list.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace kt {

// A null `messages` selects the program's own boxes over the main window; a sink passed in
// replaces them and is held by reference.
Program::Program(MessageSink* messages)
    : view_(window_), boxes_(&window_), messages_(view_, messages != nullptr ? *messages : boxes_),
      comm_(resolvePortDevice), controller_(view_, comm_, messages_), analysis_(window_),
      finder_(comm_, &controller_.exchanges()), calibrator_(comm_, &controller_.exchanges()) {
    window_.portList()->setTooltipSource(portTooltips);
    connectControls();
    // Closing the main window ends the program, whatever the second window shows.
    analysis_.setAttribute(Qt::WA_QuitOnClose, false);
    // The shortcut belongs to the main window, which deletes it; with Qt's default context it
    // answers while that window is the active one.
    auto* bringUpAnalysis = new QShortcut(QKeySequence(Qt::Key_F2), &window_);
    QObject::connect(bringUpAnalysis, &QShortcut::activated, &analysis_,
                     [this] { analysis_.bringUp(); });
    // Each guard names its own window, because a close that has to wait is repeated later on that
    // same window.
    window_.setCloseGuard([this] { return mayCloseWindow(window_); });
    analysis_.setCloseGuard([this] { return mayCloseWindow(analysis_); });
    // Whatever has borrowed the line ends its work when the second window that shows it closes.
    QObject::connect(&analysis_, &AnalysisWindow::closing, &controller_.lease(),
                     &LineLease::recall);

    // The models collect from the start; the views are built when the second window is first
    // shown.
    controller_.exchanges().addObserver(&trafficLog_);
    controller_.exchanges().addObserver(&trendReadings_);
    // Keep the order: the trend and calibration factories connect to recordView_, and the
    // calibration tab reads findView_.
    addTrafficView();
    addRecordView();
    addTrendView();
    addFindView();
    addCalibrationView();
}

// recordView_ is set by its tab's factory, so the views are built before it is dereferenced; the
// two accessors like it do the same.
record::RecordView& Program::recordView() {
    analysis_.buildViews();
    return *recordView_;
}

find::FindView& Program::findView() {
    analysis_.buildViews();
    return *findView_;
}

void Program::addFindView() {
    analysis_.addView(QCoreApplication::translate("kt::Program", "查找设备"), [this] {
        findView_ = new find::FindView(finder_, controller_);
        return findView_;
    });
}

calibration::CalibrationView& Program::calibrationView() {
    analysis_.buildViews();
    return *calibrationView_;
}

// After the finder's tab, whose finds it can take.
void Program::addCalibrationView() {
    analysis_.addView(QCoreApplication::translate("kt::Program", "校准"), [this] {
        // Both sources are functions, so the station text and the finds are read when asked for,
        // not when the tab is built.
        calibration::CalibrationView::Stations stations{
            [this] { return view_.text(Field::StationID); },
            [this] {
                std::vector<int> found;
                for (const find::Found& find : findView_->finds()) {
                    // Keeps each station once, in the order found: finds at 3, 7, 3 give 3, 7.
                    if (std::find(found.begin(), found.end(), find.station) == found.end()) {
                        found.push_back(find.station);
                    }
                }
                return found;
            }};
        calibrationView_ =
            new calibration::CalibrationView(calibrator_, controller_, recordStore_, stations);
        // The record tab shows the run at once.
        QObject::connect(calibrationView_, &calibration::CalibrationView::recorded, recordView_,
                         &record::RecordView::refresh);
        return calibrationView_;
    });
}

void Program::addTrafficView() {
    trafficTab_ = analysis_.addView(QCoreApplication::translate("kt::Program", "通信记录"),
                                    [this] { return new TrafficView(trafficLog_, messages_); });
}

void Program::addRecordView() {
    analysis_.addView(QCoreApplication::translate("kt::Program", "调试记录"), [this] {
        recordView_ = new record::RecordView(recordStore_);
        QObject::connect(recordView_, &record::RecordView::operatorNamed, recordView_,
                         [this](const QString& name) {
                             // The tab works without a recorder, which exists only after recordTo
                             // has found the store accepting.
                             if (recorder_) {
                                 recorder_->setOperator(name);
                             }
                         });
        return recordView_;
    });
}

// The trend tab; an earlier session chosen in the record tab is read into it in parts. Built
// after the record tab, which it listens to.
void Program::addTrendView() {
    trendTab_ = analysis_.addView(QCoreApplication::translate("kt::Program", "趋势图"), [this] {
        auto* trendView = new trend::TrendView(trendReadings_);
        QObject::connect(recordView_, &record::RecordView::trendAsked, trendView,
                         [this, trendView](qint64 visit, const QString& title) {
                             // The view gets a reader to call part by part. `after` lives in the
                             // mutable closure and starts at -1, before the first row; if a part
                             // ends at lastSeq 40, the next call goes on after 40.
                             trendView->showEarlierSession(
                                 [=, this, after = qint64(-1)](exchange::Observer& trend) mutable {
                                     const auto part = record::replaySession(
                                         recordStore_.database(), visit, trend, after,
                                         record::kReplayPartSize);
                                     // A failed read tells the view that the session is cut short
                                     // and ends the reading.
                                     if (!part) {
                                         trendView->showEarlierSessionCut();
                                         return false;
                                     }
                                     after = part->lastSeq;
                                     // True means that more parts remain.
                                     return !part->complete;
                                 },
                                 title);
                             analysis_.bringUp(trendTab_);
                         });
        return trendView;
    });
}

// Returns the error text, or nothing on success. The new file is opened before the old one is
// touched, so a failure leaves the present log running.
std::optional<QString> Program::logTrafficTo(const QString& path) {
    auto file = std::make_unique<traffic::TrafficFile>(path);
    if (!file->isOpen()) {
        return file->errorText();
    }
    if (trafficFile_) {
        // The assignment below destroys the old file, so it must leave the observers first or they
        // would keep a dangling pointer.
        controller_.exchanges().removeObserver(trafficFile_.get());
    }
    trafficFile_ = std::move(file);
    controller_.exchanges().addObserver(trafficFile_.get());
    return std::nullopt;
}

// This body runs before the members are destroyed, so the recorder is taken off the observers
// while both still exist.
Program::~Program() {
    if (recorder_) {
        controller_.exchanges().removeObserver(&*recorder_);
    }
}

// Starts at most one recorder: a later call still opens its path in the store but keeps the
// recorder there is. A store that does not accept gets none.
void Program::recordTo(const QString& path) {
    recordStore_.open(path);
    if (!recordStore_.accepting() || recorder_) {
        return;
    }
    // The clock is read once, so the start time and the UTC offset belong to the same moment. The
    // offset is in seconds: UTC+8 gives 28800.
    const QDateTime now = QDateTime::currentDateTime();
    recorder_.emplace(recordStore_,
                      record::SessionFacts{now.toMSecsSinceEpoch(), now.offsetFromUtc(),
                                           record::operatorName(),
                                           QCoreApplication::applicationVersion()});
    controller_.exchanges().addObserver(&*recorder_);
}

void Program::recordNowhere() {
    recordStore_.disable(
        QCoreApplication::translate("kt::Program", "本次不保存调试记录（--no-record）"));
}

// The view is brought up to date first, since the box may hold the caller until it is answered.
void Program::ShownFirst::showMessage(const Message& message) {
    view_.showNow();
    messages_.showMessage(message);
}

bool Program::ShownFirst::ask(const Message& question) {
    view_.showNow();
    return messages_.ask(question);
}

// Closing a window during a calibration asks first; a yes ends the run as a stop does. A write
// on the line ends first, with its read-back: the window closes once the run has ended and is
// kept, so that closing the main window never ends the program before.
bool Program::mayCloseWindow(QWidget& closing) {
    // Only a calibration holding the line calls for a question; with any other holder the window
    // closes at once.
    if (controller_.lease().holder() != LineHolder::Calibration) {
        return true;
    }
    if (!messages_.ask({messages::shown(messages::kStopCalibration),
                        messages::shown(messages::kAppTitle), true})) {
        return false;
    }
    // The recall asks the run to end; whether it has ended already is tested next.
    controller_.lease().recall();
    if (calibrator_.running()) {
        // The close is refused for now and repeated when the run ends. The zero timer lets the
        // signal's handlers return before the window closes, and the single-shot connection keeps
        // the end of a later run from closing it again.
        QObject::connect(
            &calibrator_, &calibration::Calibrator::ended, &closing,
            [&closing] { QTimer::singleShot(0, &closing, &QWidget::close); },
            Qt::SingleShotConnection);
        return false;
    }
    return true;
}

// The form is loaded and brought up to date before the window is shown, so the operator first sees
// it filled in.
void Program::start() {
    controller_.formLoad();
    view_.showNow();
    window_.centreOnScreen();
    window_.show();
    // A record that cannot be kept as it should is said once the window is up, over it.
    if (const auto trouble = recordStore_.trouble()) {
        // The zero timer fires from the event loop, so start() returns without waiting for the
        // box. The text is copied into the closure because `trouble` is gone by then.
        QTimer::singleShot(0, &window_, [this, text = *trouble] {
            messages_.showMessage({text, messages::shown(messages::kOpenFailureTitle), true});
        });
    }
}

void Program::connectControls() {
    FrmMain* frm = &controller_;
    // Buttons are found by objectName, so the names below must match those given in the main
    // window.
    auto onClick = [&](const char* name, void (FrmMain::*handler)()) {
        QObject::connect(window_.button(QString::fromLatin1(name)), &QPushButton::clicked, frm,
                         handler);
    };
    onClick("comDoOnce", &FrmMain::comDoOnceClick);
    onClick("cmdOneM", &FrmMain::cmdOneMClick);
    onClick("cmdStopOnce", &FrmMain::cmdStopOnceClick);
    onClick("cmdReadAdd", &FrmMain::cmdReadAddClick);
    onClick("cmdChangeID", &FrmMain::cmdChangeIDClick);
    onClick("Command2", &FrmMain::command2Click);
    onClick("cmdCom", &FrmMain::cmdComClick);
    onClick("Command1", &FrmMain::command1Click);
    for (int index = 0; index < protocol::kParameterCount; ++index) {
        // The index is captured by value, so each button keeps its own number: cmdSet(0) calls
        // cmdSetClick(0).
        QObject::connect(window_.button(QStringLiteral("cmdSet(%1)").arg(index)),
                         &QPushButton::clicked, frm, [frm, index] { frm->cmdSetClick(index); });
    }
    QObject::connect(&window_, &MainWindow::valueEdited, frm, [this](int row) {
        // The view drops what it holds for the row before the controller acts on the edit.
        view_.forgetHeldValue(row);
        controller_.txtValueEdited(row);
    });
    QObject::connect(&window_, &MainWindow::valueEditCancelled, frm, &FrmMain::txtValueEscape);
    QObject::connect(window_.portList(), &SelectionList::entrySelected, frm, &FrmMain::combo1Click);
    QObject::connect(window_.baudList(), &SelectionList::entrySelected, frm, &FrmMain::combo2Click);
}

} // namespace kt
