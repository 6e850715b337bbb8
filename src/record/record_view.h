#pragma once

#include "record/calibration_store.h"
#include "record/record_queries.h"
#include "record/shared_queries.h"
#include "record/sharing_choice.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTextBrowser;
class QTimer;

namespace kt::record {

class RecordStore;
class SharedReader;

// The "调试记录" tab: where the record is kept, who commissions, the instruments seen (searched
// by device information or date), and for the chosen one its sessions, each with its as-found
// and as-left table and its writes; a session's report as PDF or on a printer. It reads the
// summaries only, so it opens at once however long the polling was.
class RecordView : public QWidget {
    Q_OBJECT

public:
    explicit RecordView(RecordStore& store, QWidget* parent = nullptr);

    // Reads the instruments again, keeping the one chosen and its chosen session.
    void refresh();
    // How often, at most, what the store commits is read again while the tab is shown.
    static constexpr int kRefreshMs = 1000;
    // Chooses the instrument at `row` of the list.
    void chooseInstrument(int row);

    QTableWidget* instrumentList() const { return instruments_; }
    QListWidget* sessionList() const { return sessions_; }
    QTextBrowser* sessionText() const { return details_; }
    QLineEdit* searchBox() const { return search_; }
    QLineEdit* operatorBox() const { return operator_; }
    QLabel* statusLine() const { return status_; }
    // The first line: the shared record's state, shown while a server is configured.
    QLabel* sharedLine() const { return shared_; }
    QLineEdit* serverBox() const { return server_; }
    QLineEdit* benchBox() const { return bench_; }
    void showSharing(const SharingChoice& choice);
    void showSharedState(const QString& text);
    // "本工位" or "全部工位", shown while a server is configured: every bench's instruments,
    // sessions and calibrations as the server holds them, read off the window's thread.
    QComboBox* scopeBox() const { return scope_; }
    bool showsAllBenches() const;
    QPushButton* trendButton() const { return trend_; }
    QPushButton* correctButton() const { return correct_; }
    // The chosen instrument's calibrations, the latest first.
    QListWidget* calibrationList() const { return calibrations_; }
    const std::vector<CalibrationSummary>& shownCalibrations() const { return shownCalibrations_; }

    // The actions behind the buttons that ask nothing first.
    bool nameChosen(const QString& name);
    bool joinChosenInto(qint64 kept);
    // The chosen session's operator corrected, kept as an edit.
    bool correctChosenOperator(const QString& name);
    bool saveReport(const QString& path) const;
    // The chosen calibration's certificate, reprinted from the record, as a PDF file.
    bool saveCertificate(const QString& path) const;
    // An amended certificate for the chosen calibration with these facts corrected: its new
    // report number, or none (said in the status line).
    std::optional<QString> amendChosenCalibration(const QString& serialNumber,
                                                  const QString& operatorName,
                                                  const calibration::CertificateDetails& details);

signals:
    // The operator typed a name: it is remembered for the sessions that start from now on.
    void operatorNamed(const QString& name);
    // The server or the bench's name entered anew (an empty address: share no more).
    void sharingAsked(const kt::record::SharingChoice& choice);
    // A read of every bench's rows came back and is shown, or its failure is.
    void allBenchesShown();
    // "在趋势图中查看" for the chosen session: its visit and a title naming the instrument and
    // when the session began.
    void trendAsked(qint64 visit, const QString& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSession(int row);
    void chooseScope();
    void showSharedInstruments(const std::vector<SharedInstrument>& instruments);
    void showSharedInstrument(const SharedInstrumentRecord& record);
    void showSessionLines();
    void showCalibrationLines(const QString& chosenNumber);
    // The store committed something: read again now, or once the refresh pause has passed.
    void storeCommitted();
    void askName();
    void askCorrection();
    void askJoin();
    void askReport();
    void askPrint();
    void askPrune();
    void showCalibrations(std::optional<qint64> instrument);
    std::optional<CalibrationRecord> chosenCalibration() const;
    void askCertificate();
    void askCertificatePrint();
    void askAmendment();
    const SessionRecord* chosenSession() const;

    RecordStore& store_;
    QLabel* shared_;
    QLabel* status_;
    QLineEdit* server_;
    QLineEdit* bench_;
    SharingChoice shownSharing_;
    QComboBox* scope_;
    SharedReader* reader_ = nullptr;
    std::vector<SharedInstrument> shownSharedInstruments_;
    // The chosen bench's instrument's calibrations read whole from the server, for reprints.
    std::vector<CalibrationRecord> sharedCertificates_;
    QLineEdit* operator_;
    QLineEdit* search_;
    QTableWidget* instruments_;
    QListWidget* sessions_;
    QTextBrowser* details_;
    QPushButton* report_;
    QPushButton* print_;
    QPushButton* trend_;
    QPushButton* correct_;
    QListWidget* calibrations_;
    QPushButton* certificate_;
    QPushButton* certificatePrint_;
    QPushButton* amend_;
    QTimer* refreshPause_;
    bool refreshDue_ = false;
    QString shownHtml_;
    std::vector<InstrumentSummary> shownInstruments_;
    std::vector<SessionLine> shownSessions_;
    std::vector<CalibrationSummary> shownCalibrations_;
    // The chosen session, read whole.
    std::optional<SessionRecord> chosen_;
};

} // namespace kt::record
