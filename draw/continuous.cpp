#include <QPushButton>

#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/statictext.h"

void MainWin::autoBox_Action() {
    if (startBtn->text() == caption::gameStart) return;
    const bool on = autoBox->isChecked();
    autoBox->setText(on ? caption::continuousOn : caption::continuousOff);
    // A prize draw or introduction has the ball: the toggle waits for the next number draw, which
    // the start button gives back when that is over.
    if (findtimer.mode() != Timer::Off || no->isHidden()) return;
    if (on) {
        startBtn->setEnabled(false);
        pushselect();
    } else if (startBtn->text() != caption::selecting) {
        // A stop press being counted down keeps the start button resting until the settle.
        startBtn->setEnabled(true);
    }
}

void MainWin::autoTimer_Action() {
    // A pause that runs out after a new game was set up does not start that game by itself.
    if (startBtn->text() == caption::gameStart) return;
    pushselect();
}
