// Saves the settings of the application folder given as the first argument over and over through
// the main window, as versions numbered from the second argument on, and prints each version once
// it is on disk. The nothing-lost test kills it in the middle of a save.
#include <QApplication>
#include <cstdio>

#include "mainwin/mainwin.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "tests/settingsversion.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VirtualClock clock;
    RealServices real(&clock);
    files::setAppFolder(QString::fromLocal8Bit(argv[1]));
    MainWin* w = mainWin();
    for (int version = atoi(argv[2]);; ++version) {
        settingsversion::stamp(*w, version);
        w->savedef();
        std::printf("%d\n", version);
        std::fflush(stdout);
    }
}
