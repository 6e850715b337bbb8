/*
 * Shows what the record holds, as a choice that narrows from an instrument to its sessions and
 * calibrations, and prints, exports or corrects what is chosen. The data has two sources, told
 * apart by showsAllBenches(): this bench's file, read at once over the store's connection, or the
 * shared server, whose answers arrive later through reader_. refresh fills the instruments,
 * chooseInstrument the two lists under them, and showSession the text. The lists on screen and the
 * vectors behind them go by the same row numbers, so a vector has to be replaced together with its
 * rows.
 */
#include "record/record_view.h"

#include "calibration/comparison_rules.h"
#include "record/amendment_dialog.h"
#include "record/calibration_certificate.h"
#include "record/certificate_statements.h"
#include "record/operator_name.h"
#include "record/record_report.h"
#include "record/record_store.h"
#include "record/shared_reader.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace kt::record {

namespace {

// `at` counts milliseconds since 1970 in UTC and is shown in this computer's zone: 0 reads
// 1970-01-01 08:00:00 at UTC+8.
QString localTime(qint64 at) {
    return QDateTime::fromMSecsSinceEpoch(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The date above the time: the instruments' six columns then fit the second window as narrow as
// it opens beside the main window on a 1366x768 screen.
QString stackedTime(qint64 at) {
    return QDateTime::fromMSecsSinceEpoch(at).toString(QStringLiteral("yyyy-MM-dd\nHH:mm:ss"));
}

// The flags leave out editing, so a double click cannot change a cell that merely mirrors the
// record. The caller owns the cell until setItem hands it to the table.
QTableWidgetItem* item(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

// The instruments' columns after the bench's, which only every bench's list has.
void showInstrumentColumns(QTableWidget* table, bool benches) {
    QStringList labels{RecordView::tr("仪表"),     RecordView::tr("站号"),
                       RecordView::tr("串口"),     RecordView::tr("首次出现"),
                       RecordView::tr("最后出现"), RecordView::tr("写入")};
    // Six labels become seven: the last one, the writes, turns into the sessions before the bench
    // goes in front, since prepending first would shift the positions. showInstrumentRow gets the
    // matching number as its `count`.
    if (benches) {
        labels[labels.size() - 1] = RecordView::tr("会话");
        labels.prepend(RecordView::tr("工位"));
    }
    table->setColumnCount(int(labels.size()));
    table->setHorizontalHeaderLabels(labels);
    // The columns fit their contents (the times stacked, date above time), the instrument's
    // takes the rest: whole in the narrow second window.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for the whole header, which would set this column back to its
    // contents' width. The instrument's column is 0 alone and 1 behind the bench's.
    table->horizontalHeader()->setSectionResizeMode(benches ? 1 : 0, QHeaderView::Stretch);
}

// Fills six cells from column `first` on: 0 to 5 for this bench, 1 to 6 when the bench's name
// stands in column 0. The row and the columns must exist already, as the table keeps no cell
// outside its size.
void showInstrumentRow(QTableWidget* table, int row, int first, const InstrumentSummary& summary,
                       int count) {
    table->setItem(row, first, item(summary.title()));
    table->setItem(row, first + 1, item(QString::number(summary.station)));
    table->setItem(row, first + 2, item(QStringLiteral("COM%1").arg(summary.com)));
    table->setItem(row, first + 3, item(stackedTime(summary.firstSeen)));
    table->setItem(row, first + 4, item(stackedTime(summary.lastSeen)));
    table->setItem(row, first + 5, item(QString::number(count)));
}

} // namespace

RecordView::RecordView(RecordStore& store, QWidget* parent)
    : QWidget(parent), store_(store), shared_(new QLabel(this)), status_(new QLabel(this)),
      server_(new QLineEdit(this)), bench_(new QLineEdit(this)), scope_(new QComboBox(this)),
      operator_(new QLineEdit(this)), search_(new QLineEdit(this)),
      instruments_(new QTableWidget(0, 6, this)), sessions_(new QListWidget(this)),
      details_(new QTextBrowser(this)), report_(new QPushButton(tr("保存PDF报告…"), this)),
      print_(new QPushButton(tr("打印…"), this)),
      trend_(new QPushButton(tr("在趋势图中查看"), this)),
      correct_(new QPushButton(tr("更正操作人员…"), this)), calibrations_(new QListWidget(this)),
      certificate_(new QPushButton(tr("保存证书…"), this)),
      certificatePrint_(new QPushButton(tr("打印证书…"), this)),
      amend_(new QPushButton(tr("更正证书…"), this)), refreshPause_(new QTimer(this)) {
    // What the store said before this view was made is not signalled again, so it is taken over
    // here; later words come through said().
    status_->setText(store_.status());
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(&store_, &RecordStore::said, status_, &QLabel::setText);
    shared_->setWordWrap(true);
    shared_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shared_->hide();
    refreshPause_->setSingleShot(true);
    refreshPause_->setInterval(kRefreshMs);
    // Ends the pause that refresh starts. Commits met during it left refreshDue_ set and are now
    // read in one go; for a hidden view the reading is left to showEvent.
    connect(refreshPause_, &QTimer::timeout, this, [this] {
        if (refreshDue_ && isVisible()) {
            refresh();
        }
    });
    connect(&store_, &RecordStore::committed, this, &RecordView::storeCommitted);

    auto* who = new QHBoxLayout;
    // The setting itself decides the label, so it asks for a name as long as none is stored,
    // whatever operatorName() puts into the field.
    const bool named = !QSettings().value(QStringLiteral("record/operator")).toString().isEmpty();
    who->addWidget(new QLabel(named ? tr("操作人员：") : tr("操作人员（请填写您的姓名）："), this));
    operator_->setText(operatorName());
    connect(operator_, &QLineEdit::editingFinished, this, [this] {
        const QString name = operator_->text().trimmed();
        // An emptied field leaves the remembered name as it was, and blanks around the same name
        // are no change, so neither is told on.
        if (name.isEmpty() || name == operatorName()) {
            return;
        }
        rememberOperatorName(name);
        emit operatorNamed(name);
    });
    who->addWidget(operator_, 1);

    auto* find = new QHBoxLayout;
    search_->setPlaceholderText(tr("按设备信息或日期（YYYY-MM-DD）查找"));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, &RecordView::refresh);
    auto* refresh = new QPushButton(tr("刷新"), this);
    connect(refresh, &QPushButton::clicked, this, &RecordView::refresh);
    auto* name = new QPushButton(tr("命名…"), this);
    connect(name, &QPushButton::clicked, this, &RecordView::askName);
    auto* join = new QPushButton(tr("合并到…"), this);
    connect(join, &QPushButton::clicked, this, &RecordView::askJoin);
    auto* prune = new QPushButton(tr("删除旧记录…"), this);
    connect(prune, &QPushButton::clicked, this, &RecordView::askPrune);
    find->addWidget(search_, 1);
    for (QPushButton* button : {refresh, name, join, prune}) {
        find->addWidget(button);
    }

    showInstrumentColumns(instruments_, false);
    instruments_->setSelectionBehavior(QAbstractItemView::SelectRows);
    instruments_->setSelectionMode(QAbstractItemView::SingleSelection);
    instruments_->verticalHeader()->hide();
    instruments_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The signal also comes when just the column changes. chooseInstrument then runs again for the
    // same row, which is why it looks up the session chosen before instead of starting at the
    // first.
    connect(instruments_, &QTableWidget::currentCellChanged, this,
            [this](int row) { chooseInstrument(row); });
    connect(sessions_, &QListWidget::currentRowChanged, this, &RecordView::showSession);
    connect(report_, &QPushButton::clicked, this, &RecordView::askReport);
    connect(print_, &QPushButton::clicked, this, &RecordView::askPrint);
    connect(correct_, &QPushButton::clicked, this, &RecordView::askCorrection);
    connect(trend_, &QPushButton::clicked, this, [this] {
        const int instrument = instruments_->currentRow();
        const SessionRecord* session = chosenSession();
        // The title comes from the instrument's row and the visit from the session, so both
        // choices must still stand.
        if (session == nullptr || instrument < 0 || instrument >= int(shownInstruments_.size())) {
            return;
        }
        emit trendAsked(session->visitId,
                        tr("%1  %2").arg(shownInstruments_[std::size_t(instrument)].title(),
                                         localTime(session->firstSeen)));
    });

    // The sessions across the whole width, so that a session's line stays whole in a window
    // as narrow as the second window opens beside the main window on a 1366x768 screen.
    auto* sessionSide = new QWidget(this);
    auto* sessionLayout = new QVBoxLayout(sessionSide);
    sessionLayout->setContentsMargins(0, 0, 0, 0);
    sessionLayout->addWidget(new QLabel(tr("调试会话"), sessionSide));
    sessionLayout->addWidget(sessions_, 1);
    auto* sessionButtons = new QHBoxLayout;
    for (QPushButton* button : {report_, print_, trend_, correct_}) {
        sessionButtons->addWidget(button);
    }
    sessionButtons->addStretch(1);
    sessionLayout->addLayout(sessionButtons);
    // The calibrations beside the sessions, with their certificates reprinted from the record.
    auto* calibrationSide = new QWidget(this);
    auto* calibrationLayout = new QVBoxLayout(calibrationSide);
    calibrationLayout->setContentsMargins(0, 0, 0, 0);
    calibrationLayout->addWidget(new QLabel(tr("校准"), calibrationSide));
    calibrationLayout->addWidget(calibrations_, 1);
    auto* calibrationButtons = new QHBoxLayout;
    for (QPushButton* button : {certificatePrint_, certificate_, amend_}) {
        calibrationButtons->addWidget(button);
        button->setEnabled(false);
    }
    calibrationButtons->addStretch(1);
    calibrationLayout->addLayout(calibrationButtons);
    // Compares with shownCalibrations_, which therefore has to be replaced before the list's rows
    // are: otherwise the buttons would follow the previous instrument's count.
    connect(calibrations_, &QListWidget::currentRowChanged, this, [this](int row) {
        for (QPushButton* button : {certificatePrint_, certificate_, amend_}) {
            button->setEnabled(row >= 0 && row < int(shownCalibrations_.size()));
        }
    });
    connect(certificate_, &QPushButton::clicked, this, &RecordView::askCertificate);
    connect(certificatePrint_, &QPushButton::clicked, this, &RecordView::askCertificatePrint);
    connect(amend_, &QPushButton::clicked, this, &RecordView::askAmendment);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(instruments_);
    split->addWidget(sessionSide);
    split->addWidget(calibrationSide);
    split->addWidget(details_);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 1);
    split->setStretchFactor(3, 3);

    auto* sharing = new QHBoxLayout;
    sharing->addWidget(new QLabel(tr("共享记录服务器："), this));
    server_->setPlaceholderText(tr("postgresql://用户@主机/数据库（密码放在 ~/.pgpass）"));
    sharing->addWidget(server_, 3);
    sharing->addWidget(new QLabel(tr("工位名称："), this));
    sharing->addWidget(bench_, 1);
    scope_->addItems({tr("本工位"), tr("全部工位")});
    scope_->hide();
    sharing->addWidget(scope_);
    // Connected after the items are in: adding the first one makes it current, and that alone
    // would run chooseScope in the middle of building the view.
    connect(scope_, &QComboBox::currentIndexChanged, this, &RecordView::chooseScope);
    // Serves both fields. Leaving one without a change asks for nothing, and since showSharing
    // takes the choice over first, a second signal for the same text finds no difference.
    const auto asked = [this] {
        const SharingChoice choice{server_->text().trimmed(), bench_->text().trimmed()};
        if (choice.uri != shownSharing_.uri || choice.benchName != shownSharing_.benchName) {
            showSharing(choice);
            emit sharingAsked(choice);
        }
    };
    connect(server_, &QLineEdit::editingFinished, this, asked);
    connect(bench_, &QLineEdit::editingFinished, this, asked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(shared_);
    layout->addWidget(status_);
    layout->addLayout(who);
    layout->addLayout(sharing);
    layout->addLayout(find);
    layout->addWidget(split, 1);
    for (QPushButton* button : {report_, print_, trend_, correct_}) {
        button->setEnabled(false);
    }
}

// Puts the choice into the fields and, if the server is another one, starts over with it. setText
// does not count as finished editing, so this does not come back as a new request. A changed bench
// name alone keeps the reader and the rows shown.
void RecordView::showSharing(const SharingChoice& choice) {
    const bool serverChanged = choice.uri != shownSharing_.uri;
    shownSharing_ = choice;
    server_->setText(choice.uri);
    bench_->setText(choice.benchName);
    if (!serverChanged) {
        return;
    }
    // The reader was made for the previous address. Its connections go with it, so no late answer
    // from that server can reach the lists, and the null makes chooseScope build another when one
    // is needed.
    delete reader_;
    reader_ = nullptr;
    scope_->setVisible(!choice.uri.isEmpty());
    if (choice.uri.isEmpty()) {
        scope_->setCurrentIndex(0);
    }
    // Needed although setting the index can already have run it: going from one server to another
    // with every bench shown leaves the index at 1, so no signal comes and no reader would be
    // made.
    chooseScope();
}

// Index 1 is the second entry of scope_, every bench. The address is checked as well, so an index
// not yet set back after the server was removed does not count.
bool RecordView::showsAllBenches() const {
    return scope_->currentIndex() == 1 && !shownSharing_.uri.isEmpty();
}

// Empties all that was read from the other source before asking the new one. The reader is made on
// the first need, so nothing connects to a server while just this bench is looked at.
void RecordView::chooseScope() {
    if (showsAllBenches() && reader_ == nullptr) {
        reader_ = new SharedReader(shownSharing_.uri, this);
        connect(reader_, &SharedReader::instrumentsRead, this, &RecordView::showSharedInstruments);
        connect(reader_, &SharedReader::instrumentRead, this, &RecordView::showSharedInstrument);
        connect(reader_, &SharedReader::failed, this, [this](const QString& text) {
            // The browser now holds plain text. Forgetting the HTML makes showSession set a
            // session's report again even when it is the one shown before.
            shownHtml_.clear();
            details_->setPlainText(text);
            emit allBenchesShown();
        });
    }
    // Silenced because the rows go before the vectors do: a signal sent in between would choose
    // from entries about to be cleared. chooseInstrument(-1) then empties the lower lists once.
    const QSignalBlocker quiet(instruments_);
    instruments_->setRowCount(0);
    showInstrumentColumns(instruments_, showsAllBenches());
    shownInstruments_.clear();
    shownSharedInstruments_.clear();
    chooseInstrument(-1);
    // This bench's rows can wait for showEvent when the view is hidden, while a request for every
    // bench is sent at once.
    if (isVisible() || showsAllBenches()) {
        refresh();
    }
}

void RecordView::showSharedState(const QString& text) {
    shared_->setText(text);
    shared_->setVisible(!text.isEmpty());
}

void RecordView::storeCommitted() {
    // Every bench's rows are read again when asked: the server is not asked at each commit.
    if (!isVisible() || showsAllBenches()) {
        return; // read when shown
    }
    // A refresh was made less than kRefreshMs ago. Ten commits within one pause set the same flag
    // and cost one refresh at its end, not ten.
    if (refreshPause_->isActive()) {
        refreshDue_ = true;
        return;
    }
    refresh();
}

// Commits were not followed while the view was hidden, so the rows are read anew each time it
// appears.
void RecordView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

// Reads the instruments again and keeps the operator's choice. For every bench it just sends the
// request, and showSharedInstruments does the rest. While the store is not recording there is no
// open connection to read from, so the rows stay as they are.
void RecordView::refresh() {
    refreshDue_ = false;
    if (showsAllBenches()) {
        reader_->readInstruments(search_->text().trimmed());
        return;
    }
    if (!store_.recording()) {
        return;
    }
    // Started before the commit, not after: a committed() sent from within commitNow then finds
    // the pause active and sets the flag, where it would otherwise call refresh inside refresh.
    refreshPause_->start();
    // Whatever waits for its batch is shown too, and needs no refresh of its own.
    store_.commitNow();
    refreshDue_ = false;
    // The choice is remembered by id, as rows can move: if entry 7 stood at row 2 and is found at
    // row 0 after the reading, `keep` becomes 0. Without a match the first row is taken, or -1
    // from an empty list.
    const qint64 chosen = instruments_->currentRow() >= 0 &&
                                  instruments_->currentRow() < int(shownInstruments_.size())
                              ? shownInstruments_[std::size_t(instruments_->currentRow())].id
                              : -1;
    shownInstruments_ = instruments(store_.database(), search_->text());
    const QSignalBlocker quiet(instruments_);
    instruments_->setRowCount(int(shownInstruments_.size()));
    int keep = shownInstruments_.empty() ? -1 : 0;
    for (int row = 0; row < int(shownInstruments_.size()); ++row) {
        const InstrumentSummary& summary = shownInstruments_[std::size_t(row)];
        showInstrumentRow(instruments_, row, 0, summary, summary.writes);
        if (summary.id == chosen) {
            keep = row;
        }
    }
    instruments_->setCurrentCell(keep, 0);
    // The table's signals are blocked here, so the lists below would not follow by themselves. The
    // call is made even for an unchanged row, which brings in that instrument's new sessions.
    chooseInstrument(keep);
}

// The first of two answers: it fills the instruments, and choosing one of them sends the request
// that showSharedInstrument answers.
void RecordView::showSharedInstruments(const std::vector<SharedInstrument>& instruments) {
    if (!showsAllBenches()) {
        return; // asked before the operator went back to this bench
    }
    const int current = instruments_->currentRow();
    // Copied, not pointed to, because the next assignment replaces the vector it comes from.
    const auto chosen = current >= 0 && current < int(shownSharedInstruments_.size())
                            ? std::optional(shownSharedInstruments_[std::size_t(current)])
                            : std::nullopt;
    shownSharedInstruments_ = instruments;
    const QSignalBlocker quiet(instruments_);
    instruments_->setRowCount(int(instruments.size()));
    int keep = instruments.empty() ? -1 : 0;
    for (int row = 0; row < int(instruments.size()); ++row) {
        const SharedInstrument& instrument = instruments[std::size_t(row)];
        instruments_->setItem(row, 0, item(instrument.benchName));
        showInstrumentRow(instruments_, row, 1, instrument.entry, instrument.entry.sessions);
        // The id is matched together with its bench, so that entry 3 of one bench does not take
        // over the choice from entry 3 of another.
        if (chosen && chosen->bench == instrument.bench &&
            chosen->entry.id == instrument.entry.id) {
            keep = row;
        }
    }
    instruments_->setCurrentCell(keep, 0);
    chooseInstrument(keep);
    // With no instrument there is no second request to wait for, so the end of the reading is told
    // here.
    if (keep < 0) {
        emit allBenchesShown();
    }
}

// Ends the reading for every bench. The operator may have chosen another row while the answer was
// on its way, hence the check against the current one by bench and id.
void RecordView::showSharedInstrument(const SharedInstrumentRecord& record) {
    const int row = instruments_->currentRow();
    if (!showsAllBenches() || row < 0 || row >= int(shownSharedInstruments_.size()) ||
        shownSharedInstruments_[std::size_t(row)].bench != record.instrument.bench ||
        shownSharedInstruments_[std::size_t(row)].entry.id != record.instrument.entry.id) {
        return; // an answer for an instrument no longer chosen
    }
    shownSessions_ = record.sessions;
    showSessionLines();
    shownCalibrations_ = record.calibrations;
    sharedCertificates_ = record.certificates;
    showCalibrationLines({});
    // As after a failed reading, the plain text below takes the place of whatever report
    // shownHtml_ stood for.
    shownHtml_.clear();
    details_->setPlainText(
        tr("%1：%2").arg(record.instrument.benchName, record.instrument.entry.title()));
    emit allBenchesShown();
}

// Rebuilds the lines from shownSessions_ without a signal, so showSession does not run for half a
// list. Afterwards the caller settles the row.
void RecordView::showSessionLines() {
    const QSignalBlocker quiet(sessions_);
    sessions_->clear();
    for (const SessionLine& session : shownSessions_) {
        QString line = tr("%1  %2  写入 %3")
                           .arg(localTime(session.firstSeen), session.operatorName)
                           .arg(session.writes);
        if (session.unconfirmedWrites > 0) {
            line += tr("（%1 项未确认）").arg(session.unconfirmedWrites);
        }
        sessions_->addItem(line);
    }
}

// Fills the sessions and calibrations of one instrument; -1 or a row past the end empties them.
// For every bench the lists stay empty until the server answers, and the session buttons stay off,
// as they work on a session of this bench's file.
void RecordView::chooseInstrument(int row) {
    if (showsAllBenches()) {
        shownSessions_.clear();
        showSessionLines();
        shownCalibrations_.clear();
        sharedCertificates_.clear();
        showCalibrationLines({});
        chosen_.reset();
        for (QPushButton* button : {report_, print_, trend_, correct_}) {
            button->setEnabled(false);
        }
        if (row >= 0 && row < int(shownSharedInstruments_.size())) {
            reader_->readInstrument(shownSharedInstruments_[std::size_t(row)]);
        }
        return;
    }
    const QSignalBlocker quiet(sessions_);
    // Taken before the sessions are read again, and searched by visit: if visit 9 was at row 0 and
    // a newer one now stands above it, `keep` becomes 1 and the operator stays on the same text.
    const qint64 chosenVisit = chosen_ ? chosen_->visitId : -1;
    shownSessions_.clear();
    const bool any = row >= 0 && row < int(shownInstruments_.size());
    if (any) {
        shownSessions_ = sessionLinesOf(store_.database(), shownInstruments_[std::size_t(row)].id);
    }
    showCalibrations(any ? std::optional<qint64>(shownInstruments_[std::size_t(row)].id)
                         : std::nullopt);
    showSessionLines();
    int keep = shownSessions_.empty() ? -1 : 0;
    for (int session = 0; session < int(shownSessions_.size()); ++session) {
        if (shownSessions_[std::size_t(session)].visitId == chosenVisit) {
            keep = session;
        }
    }
    sessions_->setCurrentRow(keep);
    // Called directly because the list is silenced. It also reads the session again when the row
    // is the same, so writes added since then appear in the text.
    showSession(sessions_->currentRow());
}

// Reads the whole session into chosen_, from which the report, the printing, the trend and the
// correction take their data. A visit no longer found counts as none chosen and switches the
// buttons off.
void RecordView::showSession(int row) {
    if (showsAllBenches()) {
        return; // a session's text is read from this bench's file only
    }
    chosen_.reset();
    if (row >= 0 && row < int(shownSessions_.size())) {
        chosen_ = sessionOfVisit(store_.database(), shownSessions_[std::size_t(row)].visitId);
    }
    const bool shown = chosen_.has_value();
    const QString html = shown ? reportHtml(*chosen_) : QString();
    // The same text again keeps where the operator scrolled to.
    if (html != shownHtml_) {
        shownHtml_ = html;
        details_->setHtml(html);
    }
    for (QPushButton* button : {report_, print_, trend_, correct_}) {
        button->setEnabled(shown);
    }
}

// Reads the calibrations of this bench's file. The chosen report number is noted first, since
// replacing the vector would leave the current row pointing at another entry.
void RecordView::showCalibrations(std::optional<qint64> instrument) {
    const QString chosenNumber =
        calibrations_->currentRow() >= 0 &&
                calibrations_->currentRow() < int(shownCalibrations_.size())
            ? shownCalibrations_[std::size_t(calibrations_->currentRow())].reportNumber
            : QString();
    shownCalibrations_ = instrument ? calibrations(store_.database(), *instrument)
                                    : std::vector<CalibrationSummary>{};
    showCalibrationLines(chosenNumber);
}

// Expects shownCalibrations_ to be filled. Unlike the other two lists this one is not silenced, as
// its change of row is what switches the certificate buttons on and off.
void RecordView::showCalibrationLines(const QString& chosenNumber) {
    calibrations_->clear();
    int keep = shownCalibrations_.empty() ? -1 : 0;
    for (int row = 0; row < int(shownCalibrations_.size()); ++row) {
        const CalibrationSummary& summary = shownCalibrations_[std::size_t(row)];
        // An aborted calibration shows the reason in the place of the report number and the
        // station in the place of the verdict.
        QString line =
            summary.aborted
                ? tr("%1  %2  站 %3")
                      .arg(calibration::abortText(*summary.aborted), localTime(summary.startedAt))
                      .arg(summary.station)
                : tr("%1  %2  %3")
                      .arg(summary.reportNumber, localTime(summary.startedAt),
                           verdictText(summary.verdict));
        if (!summary.serialNumber.isEmpty()) {
            line += tr("  编号 %1").arg(summary.serialNumber);
        }
        if (!summary.replaces.isEmpty()) {
            line += tr("（替代 %1）").arg(summary.replaces);
        }
        if (summary.standardPastDue) {
            line += tr("（标准器已过有效期）");
        }
        calibrations_->addItem(line);
        if (summary.reportNumber == chosenNumber) {
            keep = row;
        }
    }
    calibrations_->setCurrentRow(keep);
}

// Gives the certificate's full data by value: read anew from this bench's file by report number,
// or taken from what the server sent.
std::optional<CalibrationRecord> RecordView::chosenCalibration() const {
    const int row = calibrations_->currentRow();
    if (row < 0 || row >= int(shownCalibrations_.size())) {
        return std::nullopt;
    }
    if (showsAllBenches()) {
        // Relies on entry n of the certificates belonging to line n of the calibrations. The
        // certificates' own size is checked too, as that list could be the shorter one.
        return row < int(sharedCertificates_.size())
                   ? std::optional(sharedCertificates_[std::size_t(row)])
                   : std::nullopt;
    }
    return readCalibration(store_.database(), shownCalibrations_[std::size_t(row)].reportNumber);
}

// False both when no calibration is chosen and when the file could not be written.
bool RecordView::saveCertificate(const QString& path) const {
    const auto record = chosenCalibration();
    return record && writeCertificatePdf(*record, path, CertificateCopy::Reprint);
}

void RecordView::askCertificate() {
    // Read before the dialog opens and held as a copy: commits can refresh the lists while the
    // dialog is open, and the certificate written has to be the one asked for.
    const auto record = chosenCalibration();
    if (!record) {
        return;
    }
    const QString path = QFileDialog::getSaveFileName(this, tr("保存校准证书"),
                                                      certificateFileName(record->reportNumber),
                                                      tr("PDF 文件 (*.pdf)"));
    if (!path.isEmpty() && !writeCertificatePdf(*record, path, CertificateCopy::Reprint)) {
        QMessageBox::warning(this, tr("调试记录"), tr("不能写入 %1").arg(path));
    }
}

void RecordView::askCertificatePrint() {
    const auto record = chosenCalibration();
    if (!record) {
        return;
    }
    // The dialog puts the chosen printer and its settings into this object, so the same one is
    // drawn on afterwards. High resolution is set at construction, before the pages are laid out.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("打印校准证书"));
    if (dialog.exec() == QDialog::Accepted) {
        renderCertificate(*record, printer, CertificateCopy::Reprint);
    }
}

void RecordView::askAmendment() {
    const auto record = chosenCalibration();
    if (!record) {
        return;
    }
    AmendmentDialog dialog(*record, this);
    if (dialog.exec() == QDialog::Accepted) {
        amendChosenCalibration(dialog.serialNumber(), dialog.operatorName(), dialog.details());
    }
}

// Returns the new certificate's number; nothing when no calibration is chosen or the amendment
// failed, the latter with its reason in the status line.
std::optional<QString>
RecordView::amendChosenCalibration(const QString& serialNumber, const QString& operatorName,
                                   const calibration::CertificateDetails& details) {
    const auto record = chosenCalibration();
    if (!record) {
        return std::nullopt;
    }
    // The rows still waiting in memory are put into the file before amendCalibration works on the
    // same connection. The local QSqlDatabase is another handle to that connection, not a second
    // one.
    store_.commitNow();
    QSqlDatabase database = store_.database();
    QString error;
    const auto amended = amendCalibration(database, record->reportNumber, serialNumber,
                                          operatorName, details, &error);
    status_->setText(amended
                         ? tr("已出具更正证书 %1，替代 %2。").arg(*amended, record->reportNumber)
                         : tr("无法出具更正证书：%1").arg(error));
    if (amended) {
        refresh();
    }
    return amended;
}

// Points into chosen_, so it holds just until the next choice or refresh; null when no session is
// chosen.
const SessionRecord* RecordView::chosenSession() const {
    return chosen_ ? &*chosen_ : nullptr;
}

bool RecordView::nameChosen(const QString& name) {
    const int row = instruments_->currentRow();
    // While every bench is shown shownInstruments_ is empty, so this check also refuses to name a
    // row that came from the server.
    if (row < 0 || row >= int(shownInstruments_.size()) ||
        !store_.nameInstrument(shownInstruments_[std::size_t(row)].id, name)) {
        return false;
    }
    refresh();
    return true;
}

// The chosen entry is the one that is merged, `kept` the one that remains. If the chosen entry is
// no longer listed afterwards, refresh falls back on the first row.
bool RecordView::joinChosenInto(qint64 kept) {
    const int row = instruments_->currentRow();
    if (row < 0 || row >= int(shownInstruments_.size()) ||
        !store_.joinInstruments(kept, shownInstruments_[std::size_t(row)].id)) {
        return false;
    }
    refresh();
    return true;
}

// Corrects the whole session, found by its sessionId, and not just the visit shown. After refresh
// `session` must not be used, as chosen_ has been replaced by then.
bool RecordView::correctChosenOperator(const QString& name) {
    const SessionRecord* session = chosenSession();
    if (session == nullptr || !store_.correctOperator(session->sessionId, name)) {
        return false;
    }
    refresh();
    return true;
}

bool RecordView::saveReport(const QString& path) const {
    const SessionRecord* session = chosenSession();
    return session != nullptr && writeReportPdf(*session, path);
}

void RecordView::askName() {
    const int row = instruments_->currentRow();
    if (row < 0 || row >= int(shownInstruments_.size())) {
        return;
    }
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, tr("命名仪表"), tr("仪表名称（留空则取消命名）："),
                              QLineEdit::Normal, shownInstruments_[std::size_t(row)].name, &ok);
    // `ok` and not the text tells a cancelled dialog apart, because an empty name is a real answer
    // here: it takes the name away.
    if (ok) {
        nameChosen(name);
    }
}

void RecordView::askCorrection() {
    const SessionRecord* session = chosenSession();
    if (session == nullptr) {
        return;
    }
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, tr("更正操作人员"), tr("这次调试的操作人员（更正会连同原来的名字一起记下）："),
        QLineEdit::Normal, session->operatorName, &ok);
    // A blank answer changes nothing and brings no warning; the warning is for a name that was
    // given but could not be kept.
    if (ok && !name.trimmed().isEmpty() && !correctChosenOperator(name)) {
        QMessageBox::warning(this, tr("调试记录"), tr("没能更正：调试记录现在不能写入。"));
    }
}

void RecordView::askJoin() {
    const int row = instruments_->currentRow();
    if (row < 0 || row >= int(shownInstruments_.size()) || shownInstruments_.size() < 2) {
        return;
    }
    QStringList others;
    std::vector<qint64> ids;
    // Two lists built in step, so a text's position gives its id: with entries 4, 7 and 9 and 7
    // chosen, `ids` is {4, 9}, and picking the second text keeps entry 9.
    for (const InstrumentSummary& summary : shownInstruments_) {
        if (summary.id != shownInstruments_[std::size_t(row)].id) {
            others.append(summary.title());
            ids.push_back(summary.id);
        }
    }
    bool ok = false;
    const QString target = QInputDialog::getItem(
        this, tr("合并仪表"),
        tr("“%1”与哪台仪表是同一台？").arg(shownInstruments_[std::size_t(row)].title()), others, 0,
        false, &ok);
    if (ok && others.contains(target)) {
        joinChosenInto(ids[std::size_t(others.indexOf(target))]);
    }
}

void RecordView::askReport() {
    const SessionRecord* session = chosenSession();
    if (session == nullptr) {
        return;
    }
    // The local time to the second tells reports apart, written without colons because not every
    // file system takes them in a name.
    const QString suggested = QStringLiteral("kt4400r-report-%1.pdf")
                                  .arg(QDateTime::fromMSecsSinceEpoch(session->firstSeen)
                                           .toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path =
        QFileDialog::getSaveFileName(this, tr("保存调试报告"), suggested, tr("PDF 文件 (*.pdf)"));
    if (!path.isEmpty() && !saveReport(path)) {
        QMessageBox::warning(this, tr("调试记录"), tr("不能写入 %1").arg(path));
    }
}

void RecordView::askPrint() {
    const SessionRecord* session = chosenSession();
    if (session == nullptr) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("打印调试报告"));
    if (dialog.exec() == QDialog::Accepted) {
        renderReport(*session, printer);
    }
}

void RecordView::askPrune() {
    bool ok = false;
    // Offers 90 days and accepts 0 to 36500. With 0, age protects no past session, and just those
    // with writes are kept.
    const int days = QInputDialog::getInt(
        this, tr("删除旧记录"), tr("删除多少天以前、没有任何写入的会话？"), 90, 0, 36500, 1, &ok);
    if (!ok) {
        return;
    }
    const auto pruned = store_.prune(days);
    // Zero sessions deleted is a success and is told as such; an empty result alone means the
    // deletion failed.
    QMessageBox::information(this, tr("删除旧记录"),
                             pruned ? tr("已删除 %1 个会话；有写入的会话都已保留。").arg(*pruned)
                                    : tr("没能删除：调试记录现在不能写入。"));
    refresh();
}

} // namespace kt::record
