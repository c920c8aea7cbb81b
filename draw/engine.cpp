#include <QPushButton>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/random.h"
#include "platform/shapes.h"
#include "platform/sound.h"
#include "platform/statictext.h"
#include "platform/text.h"

namespace {
const QString kGameStart = QStringLiteral("ゲーム開始");
const QString kStop = QStringLiteral("ストップ");
const QString kSelecting = QStringLiteral("選択中！");
const QString kStart = QStringLiteral("スタート");
}  // namespace

void MainWin::startBtn_Action() {
    if (no->isHidden()) {
        kphoto->setBackdrop({});
        ktext->setText({});
        ktime.setMode(Timer::Off);
        opent.setMode(openTmode);
        no->show();
        kmax = klist->rowCount();
    }
    const QString caption = startBtn->text();
    if (caption == kGameStart) {
        openTmode = 0;
        opent.setMode(Timer::Off);
        startBtn->setText(kStart);
        if (autoBox->isChecked()) startBtn->setEnabled(false);
        pushselect();
    } else if (caption == kStop) {
        startBtn->setText(kSelecting);
        startBtn->setEnabled(false);
        renzokuf = true;
        count = stopCount();
        if (msound[0]) msound[0]->stop();
    } else if (caption == kStart) {
        renzokuf = false;
        pushselect();
    }
}

void MainWin::pushselect() {
    ketu->hide();
    if (clist->rowCount() >= drawLimit()) {
        dialogs().message(QStringLiteral("終了！！"), [this] { opent.setMode(Timer::Multiple); });
        return;
    }
    startBtn->setEnabled(true);
    startBtn->setText(kStop);
    textsizeSet();
    count = stopCount();
    sTimer.setMode(Timer::Multiple);
    sTimer.setPeriod(sousa[1] == 0 ? 30 : 50);
    kphoto->setBackdrop({});
    btnset(false);
    ktext->setText({});
    if (sousa[8] == 1 && msound[0]) msound[0]->play();
}

void MainWin::sTimer_Action() {
    const bool countdown = sousa[1] == 0 || startBtn->text() != kStop;
    if (!countdown) {
        plot();
        return;
    }
    --count;
    if (count > 0) {
        plot();
        return;
    }
    sTimer.setMode(Timer::Off);
    startBtn->setEnabled(true);
    btnset(true);
    startBtn->setText(kStart);
    clist->addRow(no->text());
    const QColor colour = back->fillColor();
    const int row = clist->lastIndex();
    clist->setCell(row, 1, text::str(colour.red()));
    clist->setCell(row, 2, text::str(colour.green()));
    clist->setCell(row, 3, text::str(colour.blue()));
    const int number = text::val(no->text());
    if (number >= 1 && number <= int(p.size())) p[number - 1] = 1;
    disp();
    if (autoBox->isChecked()) {
        autoTimer.setMode(Timer::Single);
        autoTimer.setPeriod(sousa[12] * 500);
    }
}

void MainWin::plot() {
    const int high = drawLimit();
    int r;
    do {
        r = randomIn(1, high);
    } while (p[r - 1] != 0);
    const int a = randomIn(0, 16), b = randomIn(0, 16), c = randomIn(0, 16);
    back->setFillColor(QColor(14 * a, 14 * b, 14 * c));
    no->setText(text::str(r));
    if (sousa[1] == 0 || renzokuf) sTimer.setPeriod(sTimer.period() + 8);
}

void MainWin::cls() {
    result->graphics().clearRect(0, 0, result->width(), result->height());
}

void MainWin::musicplay(bool on) {
    if (!msound[2]) return;
    if (on)
        msound[2]->playLooping();
    else
        msound[2]->stop();
}
