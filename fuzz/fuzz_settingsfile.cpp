// Feeds any bytes to the settings reader as def.txt, plays a spin with what was read and checks
// that saving and reading back again changes nothing.
#include <QPushButton>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzzhost.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"

namespace {

// A continuous draw on the settings just read, its first spin stopped by hand when they ask
// for it, must draw a number.
void playSpin(MainWin* w) {
    fuzzhost::newGame();
    w->autoBox->setChecked(true);
    w->startBtn->click();
    fuzzhost::advance(1000);
    if (w->sousa[1] == 1) w->startBtn->click();
    // The slowest countdown, 30 ticks from 50 ms on, lasts under 5 s.
    fuzzhost::advance(6000);
    if (w->clist->rowCount() == 0) abort();
    w->disp();
    w->kakuBtn_Action();
    fuzzhost::newGame();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzhost::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MainWin* w = fuzzhost::window();
    fuzzhost::write("def.txt", QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    w->loaddef();
    w->setimgDisp();
    playSpin(w);
    w->savedef();
    const QByteArray saved = fuzzhost::read("def.txt");
    w->loaddef();
    w->savedef();
    if (fuzzhost::read("def.txt") != saved) abort();
    return 0;
}
