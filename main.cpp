#include <cstdio>

#include "app/app.h"
#include "app/folderclaim.h"
#include "cards/commandline.h"
#include "installextras.h"
#include "mainwin/mainwin.h"
#include "packaging/homefolder.h"
#include "packaging/usage.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/fontwarmup.h"
#include "platform/processend.h"
#include "platform/realservices.h"
#include "platform/termination.h"

namespace {

// An installed program keeps the host's files in ~/Korimbo (Documents\Korimbo on Windows), or in
// the folder named by --folder. A folder that cannot be made still starts the game: its saves say
// that they failed.
void useFolder(const App& app) {
    const packaging::FolderChoice choice = packaging::chooseFolder(
        app.arguments(), QCoreApplication::applicationDirPath(), files::hostHome());
    packaging::layOut(choice);
    files::setAppFolder(choice.folder);
}

// A second start on the same application folder has brought the first one forward, and ends.
bool firstOnFolder(const FolderClaim& claim) {
    if (claim.held()) return true;
    std::fprintf(stderr, "Korimbo はこのフォルダですでに動いています。\n");
    return false;
}

// The game, from its window to its last save; every object of it is gone when this returns,
// the media's thread closed or left behind.
int playGame(App& app) {
    RealServices real;
    FolderClaim claim(files::appFolder());
    if (!firstOnFolder(claim)) return 0;
    closeWindowsOnTermination(app);

    dialogs().setHome(mainWin());
    installExtras(mainWin());
    claim.bringForwardOnRequest(mainWin());
    mainWin()->show();
    mainWin()->repaint();
    const int status = App::exec();
    releaseMedia();
    return status;
}

int runGame(int argc, char** argv) {
    FontWarmUp fonts;
    App::registerFileTypes();
    App app(argc, argv);
    fonts.wait();
    useJapaneseApplicationFont();
    useFolder(app);
    return leaveProcess(playGame(app));
}

}  // namespace

int main(int argc, char** argv) {
    if (packaging::asksForHelp(argc, argv) || cards::wantsCardJob(argc, argv))
        printToParentConsole();
    if (const auto answered = packaging::answerHelp(argc, argv)) return *answered;
    if (cards::wantsCardJob(argc, argv)) return cards::runCardJob(argc, argv);
    return runGame(argc, argv);
}
