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
    emit stateChanged();
    // A pause that runs out after a new game was set up does not start that game by itself.
    if (startBtn->text() == caption::gameStart) return;
    pushselect();
}

void MainWin::startContinuousPause() {
    if (m_continuousHolds > 0) {
        m_pauseWaits = true;
        return;
    }
    autoTimer.setMode(Timer::Single);
    autoTimer.setPeriod(sousa[12] * 500);
    emit stateChanged();
}

void MainWin::holdContinuousDraw() {
    ++m_continuousHolds;
}

void MainWin::releaseContinuousDraw() {
    if (m_continuousHolds == 0 || --m_continuousHolds > 0 || !m_pauseWaits) return;
    m_pauseWaits = false;
    // Whatever took the ball meanwhile (a spin, a prize draw, a new game, the switch turned off)
    // ended the wait for this pause.
    const bool stillWaiting = autoBox->isChecked() && startBtn->text() == caption::start &&
                              sTimer.mode() == Timer::Off && findtimer.mode() == Timer::Off &&
                              !no->isHidden();
    if (stillWaiting) startContinuousPause();
}
