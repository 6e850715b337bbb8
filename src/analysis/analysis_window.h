#pragma once

#include <QWidget>

#include <functional>
#include <vector>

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
    explicit AnalysisWindow(QWidget& mainWindow);

    // Adds the next tab, whose view `make` builds when the window is first shown (or
    // buildViews() is called): the tool starts without them. The tab's index.
    using ViewMaker = std::function<QWidget*()>;
    int addView(const QString& title, ViewMaker make);
    // Puts the widget `make` builds beside the tabs, when the views are built.
    void addCornerView(ViewMaker make);
    // Builds every view not built yet, in tab order.
    void buildViews();
    // The tab index of `view`, or -1.
    int indexOf(const QWidget* view) const;

    // Shows the window (placed beside the main window the first time) at tab `index`, or at
    // the tab it had when `index` is -1, and brings it to the front.
    void bringUp(int index = -1);

    QTabWidget* tabs() const { return tabs_; }

    // From now on whether this window is open is kept in the settings as the main window
    // closes (before that closes this one too); brings it up now when it was open as the
    // tool last closed.
    void rememberAcrossSessions();
    // Asked before the window closes: false keeps it open.
    void setCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

signals:
    // The window is being closed, by the operator or with the tool: a search or a calibration
    // it shows stops.
    void closing();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBesideMainWindow();

    QWidget& mainWindow_;
    QTabWidget* tabs_;
    bool placed_ = false;
    // The tabs' makers, in tab order; empty once the views are built.
    std::vector<ViewMaker> makers_;
    ViewMaker cornerMaker_;
    bool remembering_ = false;
    std::function<bool()> mayClose_;
};

} // namespace kt
