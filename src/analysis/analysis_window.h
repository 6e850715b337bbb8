#pragma once

#include <QWidget>

class QTabWidget;

namespace kt {

// The second window, "KT4400R 记录与分析": one tab per view of what the tool has seen (the
// traffic log, the record, the trend, the finder). It stands beside the main window, never
// over it, and changes nothing the main window shows or sends.
class AnalysisWindow : public QWidget {
    Q_OBJECT

public:
    // `mainWindow` is the window it is placed beside; it is not its parent, so that each has a
    // taskbar entry and either can be in front.
    explicit AnalysisWindow(const QWidget& mainWindow);

    // Adds a view as the next tab; its index.
    int addView(QWidget* view, const QString& title);
    // The tab index of `view`, or -1.
    int indexOf(const QWidget* view) const;

    // Shows the window (placed beside the main window the first time) at tab `index`, or at
    // the tab it had when `index` is -1, and brings it to the front.
    void bringUp(int index = -1);

    QTabWidget* tabs() const { return tabs_; }

private:
    void placeBesideMainWindow();

    const QWidget& mainWindow_;
    QTabWidget* tabs_;
    bool placed_ = false;
};

} // namespace kt
