#pragma once

#include "find/find_result.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kt {

class LineAccess;

namespace find {

class Finder;

// The tab "查找设备": the quick find or the full scan on the main window's open port, its
// progress, the instruments found and a button per row that hands station and baud rate to the
// main window. While a search runs it holds the line's lease, and the main window's commands are
// refused.
class FindView : public QWidget {
    Q_OBJECT

public:
    FindView(Finder& finder, LineAccess& mainWindow, QWidget* parent = nullptr);

    // The controls' actions, for the buttons and for tests.
    void startSearch();
    void stopSearch();
    // The row's station and baud rate into the main window, as the operator would choose them.
    void useRow(int row);
    // Writes the table to `path` as CSV; false (said in the status line) when it cannot.
    bool saveCsv(const QString& path);

    QString statusText() const;
    const std::vector<Found>& finds() const { return finds_; }

private:
    void addRow(const Found& find);
    void showProgress(const FindProgress& progress);
    void searchEnded(FindEnd end);
    void chooseCsvFile();
    void setRunning(bool running);
    void say(const QString& text);

    Finder& finder_;
    LineAccess& mainWindow_;
    std::vector<Found> finds_;

    QRadioButton* quick_;
    QRadioButton* full_;
    QLineEdit* stations_;
    std::array<QCheckBox*, 5> bauds_{};
    QCheckBox* stopAtFirst_;
    QPushButton* start_;
    QPushButton* stop_;
    QPushButton* save_;
    QProgressBar* progress_;
    QLabel* progressText_;
    QLabel* status_;
    QTableWidget* table_;
};

} // namespace find
} // namespace kt
