#include <QPushButton>

#include "mainwin/mainwin.h"
#include "platform/statictext.h"

namespace {
const QString kGameStart = QStringLiteral("ゲーム開始");
const QString kSelecting = QStringLiteral("選択中！");
}  // namespace

void MainWin::autoBox_Action() {
    if (startBtn->text() == kGameStart) return;
    const bool on = autoBox->isChecked();
    autoBox->setText(on ? QStringLiteral("連続選択停止") : QStringLiteral("連続選択開始"));
    // A prize draw or introduction has the ball: the toggle waits for the next number draw, which
    // the start button gives back when that is over.
    if (findtimer.mode() != Timer::Off || no->isHidden()) return;
    if (on) {
        startBtn->setEnabled(false);
        pushselect();
    } else if (startBtn->text() != kSelecting) {
        // A stop press being counted down keeps the start button resting until the settle.
        startBtn->setEnabled(true);
    }
}

void MainWin::autoTimer_Action() {
    // A pause that runs out after a new game was set up does not start that game by itself.
    if (startBtn->text() == kGameStart) return;
    pushselect();
}
