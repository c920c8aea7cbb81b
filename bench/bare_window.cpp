// The yardstick for start-up: an empty Qt window of the main window's size.
#include <QApplication>
#include <QWidget>

#include "firstpaint.h"
#include "/work/tmp/stamp.h"

int main(int argc, char** argv) {
    STAMP("main");
    QApplication app(argc, argv);
    STAMP("app");
    FirstPaint stamp;
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(814, 583);
    window.show();
    STAMP("show");
    return QApplication::exec();
}
