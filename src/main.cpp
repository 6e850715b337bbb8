#include "ui/program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kt::Program program;
    program.start();
    return QApplication::exec();
}
