/*
 * Sets up one process-wide Host whose clock, random source, sounds and dialogs stand in for the
 * platform's services, then opens the main window on a temporary folder. start must run first,
 * because path, write, read and advance all go through the host pointer it sets. The Host stays
 * for the whole process, so a target calls newGame to clear what an earlier input left in the
 * window.
 */
#include "fuzz/fuzzhost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>

#include "mainwin/mainwin.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/listbox.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"

namespace fuzzhost {
namespace {

class QuietSound final : public Sound {
public:
    void play() override {}
    void playLooping() override {}
    void stop() override {}
};

class QuietSounds final : public SoundBackend {
public:
    std::unique_ptr<Sound> open(const QString& path) override {
        return isAudioFile(path) ? std::make_unique<QuietSound>() : nullptr;
    }
};

class AnsweringDialogs final : public Dialogs {
public:
    // Runs the continuation before returning, so whatever waits for the message to close goes on
    // within the same call.
    void message(const QString&, std::function<void()> afterwards) override {
        if (afterwards) afterwards();
    }
    void notice(const QString&) override {}
    void ask(const QString&, const QStringList&, int defaultAnswer,
             std::function<void(int)> answered) override {
        if (answered) answered(defaultAnswer);
    }
    bool chooseColor(const QString&, QColor&) override { return false; }
    QString openFile(const QString&) override { return {}; }
    QStringList fontNames() override { return {}; }
    bool askNumber(const QString&, int, int, int&) override { return false; }
    QString saveFile(const QString&, const QString&) override { return {}; }
};

struct Host {
    VirtualClock clock;
    SeededRandom random{1};
    QuietSounds sounds;
    AnsweringDialogs dialogs;
    QTemporaryDir folder;
};

Host* host = nullptr;

// Drops every message but a fatal one, whose abort the fuzzer then sees as a crash.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        abort();
    }
}

}  // namespace

void start(int* argc, char*** argv) {
    // Qt reads this while QApplication is built, so it has to be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    new QApplication(*argc, *argv);
    host = new Host;
    // The doubles go in before the window is asked for below, so that it finds them already in
    // place.
    services().clock = &host->clock;
    services().random = &host->random;
    services().sound = &host->sounds;
    services().dialogs = &host->dialogs;
    files::setAppFolder(host->folder.path());
    mainWin()->show();
}

MainWin* window() {
    return mainWin();
}

QString path(const QString& relative) {
    return host->folder.filePath(relative);
}

void write(const QString& relative, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) abort();
}

// A file that is missing or cannot be opened gives the same empty result as an empty file.
QByteArray read(const QString& relative) {
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void advance(qint64 ms) {
    host->clock.advance(ms);
}

void newGame() {
    MainWin* w = window();
    for (Timer* timer : {&w->sTimer, &w->opent, &w->ktime, &w->findtimer, &w->autoTimer})
        timer->setMode(Timer::Off);
    w->p.fill(0);
    w->clist->deleteAllRows();
    w->autoBox->setChecked(false);
    w->startBtn->setText(QStringLiteral("スタート"));
    w->startBtn->setEnabled(true);
}

}  // namespace fuzzhost
