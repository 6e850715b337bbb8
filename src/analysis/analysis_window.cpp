#include "analysis_window.h"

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

void AnalysisWindow::buildViews() {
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

// To the right of the main window when the screen has room there, else to its left, else on
// the wider side, narrowed to fit; never over it, so that the main window shows all it shows
// without it (on a screen too narrow for its least width beside the main window, a part of it
// stands past the screen's edge until it is moved).
void AnalysisWindow::placeBesideMainWindow() {
    const QScreen* screen =
        mainWindow_.screen() != nullptr ? mainWindow_.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QRect main = mainWindow_.frameGeometry();
    const int rightRoom = area.right() - main.right();
    const int leftRoom = main.left() - area.left();
    const bool right = rightRoom >= kPreferredSize.width() || rightRoom >= leftRoom;
    const int room = right ? rightRoom : leftRoom;
    const int width = std::max(kLeastSize.width(), std::min(kPreferredSize.width(), room - 1));
    const int height = std::min(kPreferredSize.height(), area.height());
    resize(width, height);
    // Before it is first shown it has no frame yet: it will have one as wide as the main
    // window's.
    const int frameWidth = width + (main.width() - mainWindow_.width());
    const int x = right ? main.right() + 1 : main.left() - frameWidth;
    const int y = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() - height));
    move(x, y);
}

} // namespace kt
