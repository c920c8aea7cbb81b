#include <QPushButton>

#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/statictext.h"

void MainWin::restoreGame(const std::vector<Draw>& draws) {
    sTimer.setMode(Timer::Off);
    autoTimer.setMode(Timer::Off);
    // The game is under way: the opening message has ended, as the first start ends it.
    openTmode = 0;
    opent.setMode(Timer::Off);
    p.fill(0);
    clist->deleteAllRows();
    for (const Draw& draw : draws)
        if (draw.number >= 1 && draw.number <= int(p.size()) && p[draw.number - 1] == 0)
            addToHistory(draw);
    startBtn->setText(caption::start);
    startBtn->setEnabled(true);
    btnset(true);
    showLastDrawn();
    cls();
    disp();
    emit stateChanged();
}
