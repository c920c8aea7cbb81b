#include <QApplication>
#include <QSessionManager>

#include "platform/termination.h"

// Windows asks each program before it logs off or shuts down (WM_QUERYENDSESSION), which Qt
// passes on as the commit-data request; the windows close then, while the program may still write.
void closeWindowsOnTermination(QApplication& app) {
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { QApplication::closeAllWindows(); });
}
