// The application's own start-up, which notes its first painted main window and quits.
#include "app/app.h"
#include "firstpaint.h"
#include "mainwin/mainwin.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"

int main(int argc, char** argv) {
    App::registerFileTypes();
    App app(argc, argv);
    FirstPaint stamp;
    RealClock clock;
    SeededRandom random;
    QtSoundBackend sound;
    QtDialogs dialogs;
    services().clock = &clock;
    services().random = &random;
    services().sound = &sound;
    services().dialogs = &dialogs;

    mainWin()->show();
    mainWin()->repaint();
    const int status = App::exec();
    releaseMedia();
    return status;
}
