#include "ui/program.h"
#include "ui/window_system_setup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    kt::prepareWindowSystem();
    QApplication app(argc, argv);
    // Lets the desktop match the window to kt4400r-tool.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kt4400r-tool"));
    kt::Program program;
    program.start();
    return QApplication::exec();
}
