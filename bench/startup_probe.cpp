// The application's own start-up, which notes its first painted main window and quits.
#include "app/app.h"
#include "firstpaint.h"
#include "mainwin/mainwin.h"
#include "platform/clock.h"
#include "platform/realservices.h"

int main(int argc, char** argv) {
    App::registerFileTypes();
    App app(argc, argv);
    FirstPaint stamp;
    RealServices real;

    mainWin()->show();
    mainWin()->repaint();
    const int status = App::exec();
    releaseMedia();
    return status;
}
