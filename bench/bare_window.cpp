// The yardstick for start-up: an empty Qt window of the main window's size.
#include <QApplication>
#include <QWidget>

#include "firstpaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint stamp;
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(814, 583);
    window.show();
    return QApplication::exec();
}
