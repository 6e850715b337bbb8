#pragma once

#include "analysis/traffic_model.h"
#include "analysis/traffic_table.h"
#include "core/message_sink.h"

#include <QFont>
#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kt {

// The "通信记录" tab: one row per ended exchange, following the newest unless the operator has
// scrolled back; a filter by outcome, the session's counts per outcome, Ctrl+C copies the
// selected rows, and the rows shown can be saved as CSV. Its model is live only while the tab
// is shown.
class TrafficView : public QWidget {
    Q_OBJECT

public:
    TrafficView(const traffic::TrafficLog& log, MessageSink& messages, QWidget* parent = nullptr);

    traffic::TrafficModel& model() { return model_; }
    QTableView* table() const { return table_; }
    QComboBox* filterBox() const { return filter_; }
    const QLabel* countsLine() const { return counts_; }

    // The selected rows as tab-separated text, one line each; what Ctrl+C puts on the clipboard.
    QString selectedRowsText() const;
    // Writes the rows shown to `path` whole or not at all; tells the operator when it fails.
    bool saveAs(const QString& path);
    // The register reads per hour of the session, under the counts while chosen.
    void setHoursShown(bool shown);
    const QTableWidget* hoursTable() const { return hours_; }
    // The same as CSV to `path`, as saveAs().
    bool saveHoursAs(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A file name the operator chooses, suggested as `name` with the time in it; empty if none.
    QString chooseCsvFile(const QString& title, const QString& name);
    bool writeFile(const QString& path, const QByteArray& bytes);
    void showHours();
    void copySelectedRows();
    void showCounts();
    void spanColumns();

    const traffic::TrafficLog& log_;
    MessageSink& messages_;
    traffic::TrafficModel model_;
    QComboBox* filter_;
    QWidget* countsArea_;
    QLabel* counts_;
    QPushButton* save_;
    QPushButton* hoursButton_;
    QPushButton* saveHours_;
    QTableWidget* hours_;
    TrafficTable* table_;
    // The table shows the newest row and follows the rows that come.
    bool atNewest_ = true;
    // The counts' parts as last measured, in this font: most of them stay as they were from
    // one batch to the next.
    QHash<QString, double> partWidths_;
    QFont partsFont_;
};

} // namespace kt
