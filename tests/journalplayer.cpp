// Plays continuous draws and prize draws with the journal in the application folder given as
// the first argument, on a virtual clock run as fast as it goes, seeded by the second argument.
// It answers 続ける to the question at start and prints what it was asked ("asked ..."), then
// "ready", then each number once it has settled ("n 12") and each prize once it is won ("w").
// The journal kill test kills it at random moments.
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <random>

#include "journal/journal.h"
#include "mainwin/mainwin.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VirtualClock clock;
    RealServices real(&clock);
    ResponderDialogs dialogs;
    RecordingSoundBackend sound;
    services().dialogs = &dialogs;
    services().sound = &sound;
    files::setAppFolder(QString::fromLocal8Bit(argv[1]));
    std::mt19937 chance(std::atoi(argv[2]));
    MainWin* w = mainWin();
    w->show();
    journal::install(gameOf(w), hubOf(w));
    for (const QString& question : dialogs.questions) say("asked " + question);
    say("ready");
    QObject::connect(w, &MainWin::numberSettled,
                     [](int number) { say(QStringLiteral("n %1").arg(number)); });
    QObject::connect(w, &MainWin::prizeWon, [] { say(QStringLiteral("w")); });
    w->autoBox->click();
    for (;;) {
        clock.advance(50);
        const bool resting = w->sTimer.mode() == Timer::Off && w->findtimer.mode() == Timer::Off;
        if (!resting) continue;
        if (w->sentakuBtn->isEnabled() && chance() % 4 == 0)
            w->sentakuBtn->click();
        else if (w->autoTimer.mode() == Timer::Off && w->startBtn->isEnabled())
            w->startBtn->click();
    }
}
