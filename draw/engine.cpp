#include <QPushButton>
#include <algorithm>

#include "mainwin/captions.h"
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

// Numbers are drawn from 1 to max, never past the end of the drawn marks.
int highest(const MainWin& w) {
    return std::clamp(w.max, 0, int(w.p.size()));
}

bool undrawnLeft(const MainWin& w) {
    const auto end = w.p.begin() + highest(w);
    return std::find(w.p.begin(), end, 0) != end;
}

// Whether the ball shows a number of the game not drawn yet.
bool showsUndrawn(const MainWin& w) {
    const int number = text::val(w.no->text());
    return number >= 1 && number <= highest(w) && w.p[number - 1] == 0;
}

// Adds the number the ball shows, with the ball's colour, to the draw history and marks it.
// A spin that had nothing to show leaves some other text in the ball (a number already drawn, a
// number above a max lowered meanwhile): that never enters the history.
void recordShown(MainWin& w) {
    if (!showsUndrawn(w)) return;
    const Draw draw{text::val(w.no->text()), w.back->fillColor()};
    w.addToHistory(draw);
    emit w.numberSettled(draw.number, draw.colour, w.clist->rowCount());
}

// Ends a spin: the buttons come back and the number shown joins the board.
void settle(MainWin& w) {
    w.sTimer.setMode(Timer::Off);
    w.startBtn->setEnabled(true);
    w.btnset(true);
    w.startBtn->setText(caption::start);
    recordShown(w);
    w.disp();
    if (w.autoBox->isChecked()) w.startContinuousPause();
    emit w.stateChanged();
}

}  // namespace

void MainWin::startBtn_Action() {
    if (no->isHidden()) endIntroduction();
    const QString caption = startBtn->text();
    if (caption == caption::gameStart) {
        openTmode = 0;
        opent.setMode(Timer::Off);
        startBtn->setText(caption::start);
        if (autoBox->isChecked()) startBtn->setEnabled(false);
        emit newGame();
        pushselect();
    } else if (caption == caption::stop) {
        startBtn->setText(caption::selecting);
        startBtn->setEnabled(false);
        renzokuf = true;
        count = stopCount();
        if (msound[0]) msound[0]->stop();
    } else if (caption == caption::start) {
        renzokuf = false;
        pushselect();
    }
    emit stateChanged();
}

void MainWin::pushselect() {
    ketu->hide();
    if (!undrawnLeft(*this)) {
        if (sTimer.mode() != Timer::Off) {
            // The highest number was lowered under a running spin: that spin goes on to its
            // settle, and its stop press stays available; the end of the game comes after it.
            startBtn->setEnabled(startBtn->text() != caption::selecting);
            return;
        }
        emit gameFinished();
        dialogs().message(QStringLiteral("終了！！"), [this] { opent.setMode(Timer::Multiple); });
        return;
    }
    // The opening message shares the ball; still running after the last number (and a larger max),
    // it would write over the candidates and could even be taken for the drawn number.
    opent.setMode(Timer::Off);
    startBtn->setEnabled(true);
    startBtn->setText(caption::stop);
    textsizeSet();
    count = stopCount();
    sTimer.setMode(Timer::Multiple);
    sTimer.setPeriod(sousa[1] == 0 ? 30 : 50);
    kphoto->setBackdrop({});
    btnset(false);
    ktext->setText({});
    if (sousa[8] == 1 && msound[0]) msound[0]->play();
    emit stateChanged();
}

void MainWin::sTimer_Action() {
    // Auto stop counts down on every tick; by hand the countdown starts with the stop press.
    const bool countdown = sousa[1] == 0 || startBtn->text() != caption::stop;
    if (!countdown || --count > 0) {
        plot();
        if (countdown && count == 1 && showsUndrawn(*this))
            emit numberChosen(text::val(no->text()));
    } else {
        // The max was lowered during the spin: the ball shows a number still in the game, if any,
        // and the spin settles on it within its count.
        if (!showsUndrawn(*this)) plot();
        settle(*this);
    }
}

void MainWin::addToHistory(const Draw& draw) {
    clist->addRow(text::str(draw.number));
    const int row = clist->lastIndex();
    clist->setCell(row, 1, text::str(draw.colour.red()));
    clist->setCell(row, 2, text::str(draw.colour.green()));
    clist->setCell(row, 3, text::str(draw.colour.blue()));
    p[draw.number - 1] = 1;
}

void MainWin::plot() {
    // A max lowered during the spin can leave no undrawn number in range: the ball keeps its last.
    if (!undrawnLeft(*this)) return;
    const int high = highest(*this);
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
    setNumberCheck(false);
    result->graphics().clearRect(0, 0, result->width(), result->height());
}

void MainWin::musicplay(bool on) {
    if (!msound[2]) return;
    if (on)
        msound[2]->playLooping();
    else
        msound[2]->stop();
}
