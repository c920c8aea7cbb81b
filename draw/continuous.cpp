#include <QPushButton>

#include "mainwin/mainwin.h"

void MainWin::autoBox_Action() {
    if (startBtn->text() == QStringLiteral("ゲーム開始")) return;
    if (autoBox->isChecked()) {
        startBtn->setEnabled(false);
        autoBox->setText(QStringLiteral("連続選択停止"));
        pushselect();
    } else {
        startBtn->setEnabled(true);
        autoBox->setText(QStringLiteral("連続選択開始"));
    }
}

void MainWin::autoTimer_Action() {
    pushselect();
}
