#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "app/app.h"
#include "app/folderclaim.h"
#include "audience/audience.h"
#include "cards/cards.h"
#include "cards/commandline.h"
#include "extras/hub.h"
#include "game/game.h"
#include "guests/guests.h"
#include "journal/journal.h"
#include "keys/keys.h"
#include "mainwin/mainwin.h"
#include "online/online.h"
#include "packaging/homefolder.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "voice/voice.h"

namespace {

int signalPipe[2];

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

// A logout or Ctrl+C closes the window the normal way, so the settings are saved.
void closeOnTermination(App& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        QApplication::closeAllWindows();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// An installed program keeps the host's files in ~/Korimbo, or in the folder named by --folder.
// A folder that cannot be made still starts the game: its saves say that they failed.
void useFolder(const App& app) {
    const packaging::FolderChoice choice = packaging::chooseFolder(
        app.arguments(), QCoreApplication::applicationDirPath(), QDir::homePath());
    packaging::layOut(choice);
    files::setAppFolder(choice.folder);
}

// A second start on the same application folder has brought the first one forward, and ends.
bool firstOnFolder(const FolderClaim& claim) {
    if (claim.held()) return true;
    std::fprintf(stderr, "Korimbo はこのフォルダですでに動いています。\n");
    return false;
}

// Every extra joins the game here, and only here: the game never knows them. Each hears the game
// through its face, so the order below does not matter.
void installExtras(MainWin* window) {
    auto* game = new game::Game(window);
    auto* hub = new ExtrasHub(*game);
    audience::install(*game, *hub);
    cards::install(*game, *hub);
    keys::install(*game, *hub);
    journal::install(*game, *hub);
    voice::install(*game, *hub);
    guests::install(*game, *hub);
    online::install(*game, *hub);
}

}  // namespace

int main(int argc, char** argv) {
    if (cards::wantsCardJob(argc, argv)) return cards::runCardJob(argc, argv);
    App::registerFileTypes();
    App app(argc, argv);
    useFolder(app);
    RealServices real;
    FolderClaim claim(files::appFolder());
    if (!firstOnFolder(claim)) return 0;
    closeOnTermination(app);

    installExtras(mainWin());
    claim.bringForwardOnRequest(mainWin());
    mainWin()->show();
    mainWin()->repaint();
    const int status = App::exec();
    releaseMedia();
    return status;
}
