// A window whose sound is still being closed on the media thread when the program is told to
// end, as a player is when its sound server answers late: the close goes on until the toolkit is
// torn down, and aborts the program if that ever happens. Prints "ready" once the close is under
// way and the signals are taken.
#include <QApplication>
#include <QSemaphore>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/mediathread.h"
#include "platform/processend.h"
#include "platform/termination.h"

namespace {

std::atomic<bool> closing = false;
QSemaphore closeStarted;
QSemaphore serverAnswers;

class Toolkit : public QObject {
public:
    using QObject::QObject;
    ~Toolkit() override {
        if (closing) std::abort();
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    new Toolkit(&app);
    closeWindowsOnTermination(app);
    QWidget window;
    window.show();
    int status = 0;
    {
        MediaThread media;
        media.post([] {
            closing = true;
            closeStarted.release();
            serverAnswers.acquire();
        });
        closeStarted.acquire();
        std::printf("ready\n");
        std::fflush(stdout);
        status = QApplication::exec();
    }
    return leaveProcess(status);
}
