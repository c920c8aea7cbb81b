#include <QPushButton>

#include "app/app.h"
#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/random.h"
#include "platform/shapes.h"
#include "platform/sound.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "prizes/prizeface.h"

namespace {
const QString kNoPrizes = QStringLiteral("景品がありません！");
constexpr int kSteps = 12;
}  // namespace

void MainWin::paintPrizeBall() {
    const int a = randomIn(0, 16), b = randomIn(0, 16), c = randomIn(0, 16);
    // Each channel ends at 160 of 255 at the most, so the ball never gets very bright.
    back->setFillColor(QColor(10 * a, 10 * b, 10 * c));
}

void MainWin::kehinselect() {
    // The introduction and the draw share kmax; the draw takes the ball over.
    if (no->isHidden()) endIntroduction();
    ketu->hide();
    paintPrizeBall();
    no->setText({});
    if (klist->rowCount() == 0) {
        kphoto->setBackdrop({});
        ktext->setText(kNoPrizes);
        return;
    }
    findtimer.setMode(Timer::Multiple);
    findtimer.setPeriod(100);
    sentakuBtn->setText(caption::selecting);
    btnset(false);
    startBtn->setEnabled(false);
    cmax = kSteps;
    autoTimer.setMode(Timer::Off);
    if (sousa[9] == 1 && msound[1]) msound[1]->play();
    emit stateChanged();
}

void MainWin::sentakuBtn_Action() {
    kehinselect();
}

void MainWin::findtimer_Action() {
    const int rows = klist->rowCount();
    // A rebuild of the catalogue from the settings window may have left nothing to pick.
    if (rows == 0) {
        kphoto->setBackdrop({});
        ktext->setText(kNoPrizes);
        finishPrizeDraw();
        return;
    }
    const int r = randomIn(0, rows - 1);
    const QImage face = prizeFace(r);
    Graphics& g = kphoto->graphics();
    if (prize::coversArea(face)) g.clearRect(0, 0, kphoto->width(), kphoto->height());
    g.drawPicture(face, 0, 0, face.width(), face.height(), 0, 0, face.width(), face.height());
    ktext->setText(klist->cell(r, 0));
    emit prizeShown(klist->cell(r, 2));
    --cmax;
    findtimer.setPeriod(findtimer.period() + 30);
    if (cmax == 0) settlePrize(r);
}

void MainWin::settlePrize(int r) {
    const int left = stock(r) - 1;
    // Copied before removeRow, after which row r is another prize or none, because prizeWon still
    // needs the name.
    const QString name = klist->cell(r, 0);
    QString message;
    if (left == 0) {
        message = QStringLiteral("終了！");
        klist->removeRow(r);
        // Lowered along with the list, since the introduction starts at the row count minus kmax
        // and would otherwise begin at the wrong row.
        --kmax;
    } else {
        klist->setCell(r, 1, text::str(left));
        message = QStringLiteral("あと ") + klist->cell(r, 1) + QStringLiteral(" 個");
    }
    ktext->setText(ktext->text() + cr + message);
    if (Sound* sound = jan()) sound->play();
    ketu->show();
    finishPrizeDraw();
    emit prizeWon(name, left);
}

void MainWin::finishPrizeDraw() {
    cmax = 0;
    findtimer.setMode(Timer::Off);
    btnset(true);
    startBtn->setEnabled(true);
    sentakuBtn->setText(caption::prizeSelect);
    emit stateChanged();
}
