#include "analysis_window.h"

#include "analysis/window_placement.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace kt {

namespace {

constexpr QSize kPreferredSize(900, 600);
constexpr QSize kLeastSize(480, 320);
const QString kOpenKey = QStringLiteral("analysis/open");

// Measures no tab's title until the views are built. A title measured loads a font for its
// characters (for Chinese text a fallback face of its own, over a megabyte of its file mapped),
// which a second window never shown need not hold; until then each tab is laid out as if it had
// no title, and building the views lays the tabs out again with their titles.
class TabBar : public QTabBar {
public:
    void measureTitles() { measuring_ = true; }

protected:
    QSize tabSizeHint(int index) const override {
        return measuring_ ? QTabBar::tabSizeHint(index) : QSize(0, 0);
    }

private:
    bool measuring_ = false;
};

class Tabs : public QTabWidget {
public:
    explicit Tabs(QWidget* parent) : QTabWidget(parent) { setTabBar(new TabBar); }
};

} // namespace

AnalysisWindow::AnalysisWindow(QWidget& mainWindow)
    : mainWindow_(mainWindow), tabs_(new Tabs(this)) {
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(tr("KT4400R 记录与分析"));
    setWindowIcon(mainWindow.windowIcon());
    tabs_->setObjectName(QStringLiteral("analysisTabs"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
    setMinimumSize(kLeastSize);
    resize(kPreferredSize);
    mainWindow_.installEventFilter(this);
}

void AnalysisWindow::rememberAcrossSessions() {
    remembering_ = true;
    if (QSettings().value(kOpenKey).toBool()) {
        bringUp();
    }
}

// The main window's close is seen before it is carried out: the end of the program then closes
// this window as well, so that afterwards it would always look closed.
bool AnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
    if (remembering_ && watched == &mainWindow_ && event->type() == QEvent::Close &&
        mainWindow_.isVisible()) {
        QSettings().setValue(kOpenKey, isVisible());
    }
    return QWidget::eventFilter(watched, event);
}

int AnalysisWindow::addView(const QString& title, ViewMaker make) {
    makers_.push_back(std::move(make));
    // A bare page stands in for the view until it is built.
    return tabs_->addTab(new QWidget, title);
}

void AnalysisWindow::addCornerView(ViewMaker make) {
    cornerMaker_ = std::move(make);
}

void AnalysisWindow::buildViews() {
    if (cornerMaker_) {
        QWidget* corner = std::exchange(cornerMaker_, {})();
        tabs_->setCornerWidget(corner);
        // Made while the window is being shown, after its children were.
        corner->show();
    }
    if (makers_.empty()) {
        return;
    }
    const std::vector<ViewMaker> makers = std::exchange(makers_, {});
    static_cast<TabBar*>(tabs_->tabBar())->measureTitles();
    const int current = tabs_->currentIndex();
    const QSignalBlocker quiet(tabs_);
    for (int index = 0; index < static_cast<int>(makers.size()); ++index) {
        QWidget* view = makers[static_cast<std::size_t>(index)]();
        QWidget* standIn = tabs_->widget(index);
        const QString title = tabs_->tabText(index);
        tabs_->removeTab(index);
        tabs_->insertTab(index, view, title);
        delete standIn;
    }
    tabs_->setCurrentIndex(current);
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    emit closing();
    QWidget::closeEvent(event);
}

void AnalysisWindow::showEvent(QShowEvent* event) {
    buildViews();
    QWidget::showEvent(event);
}

int AnalysisWindow::indexOf(const QWidget* view) const {
    return tabs_->indexOf(const_cast<QWidget*>(view));
}

void AnalysisWindow::bringUp(int index) {
    if (index >= 0 && index < tabs_->count()) {
        tabs_->setCurrentIndex(index);
    }
    if (!placed_) {
        placeBesideMainWindow();
        placed_ = true;
    }
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void AnalysisWindow::placeBesideMainWindow() {
    const QScreen* screen =
        mainWindow_.screen() != nullptr ? mainWindow_.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect main = mainWindow_.frameGeometry();
    // Before it is first shown it has no frame yet: it will have one as the main window's.
    const QSize frame = main.size() - mainWindow_.size();
    const WindowPlacement placement =
        placeBeside(screen->availableGeometry(), main, frame, kPreferredSize, kLeastSize);
    if (placement.mainTopLeft != main.topLeft()) {
        mainWindow_.move(placement.mainTopLeft);
    }
    resize(placement.size);
    move(placement.topLeft);
}

} // namespace kt
