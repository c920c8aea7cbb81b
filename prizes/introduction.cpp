#include <QPushButton>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/statictext.h"

void MainWin::shokaiBtn_Action() {
    ktime.setPeriod(100);
    no->hide();
    opent.setMode(Timer::Off);
    ketu->hide();
    autoTimer.setMode(Timer::Off);
    autoBox->setChecked(false);
    paintPrizeBall();
    ktime.setMode(sousa[0] == 0 ? Timer::Multiple : Timer::Single);
    emit stateChanged();
}

void MainWin::ktime_Action() {
    ktime.setPeriod(1000);
    if (kmax <= 0) {
        endIntroduction();
        return;
    }
    const int i = klist->rowCount() - kmax;
    kphoto->setBackdrop(prizeFace(i));
    emit prizeShown(klist->cell(i, 2));
    ktext->setText(klist->cell(i, 0) + cr + klist->cell(i, 1) + QStringLiteral(" 個"));
    --kmax;
}

void MainWin::endIntroduction() {
    kphoto->setBackdrop({});
    ktext->setText({});
    ktime.setMode(Timer::Off);
    opent.setMode(openTmode);
    no->show();
    kmax = klist->rowCount();
    emit stateChanged();
}
