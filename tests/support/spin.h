#pragma once

#include <QPushButton>
#include <QStringList>

#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "tests/support/fixture.h"

// What the ball showed during one spin.
struct Spin {
    QStringList candidates;  // the number shown after each tick that did not settle
    qint64 settledAt = -1;   // clock time of the settle; -1 when it had not settled by the limit
};

// Steps the clock tick by tick until the running spin settles or limitMs have passed. Every tick
// is taken as a spin tick, so no other timer may be due meanwhile.
inline Spin followSpin(Fixture& f, MainWin* w, qint64 limitMs = 600000) {
    Spin spin;
    const qint64 end = f.clock.now() + limitMs;
    while (w->sTimer.mode() != Timer::Off && f.clock.step(end - f.clock.now()))
        if (w->sTimer.mode() != Timer::Off) spin.candidates << w->no->text();
    if (w->sTimer.mode() == Timer::Off) spin.settledAt = f.clock.now();
    return spin;
}

// Scripts the next spin of stop count 3 to show number twice, in colour (14a, 14b, 14c).
inline void scriptDraw(Fixture& f, int number, int a, int b, int c) {
    f.random.script({number, a, b, c, number, a, b, c});
}

// Presses the start button and runs the spin it begins to its end.
inline Spin pressStart(Fixture& f, MainWin* w) {
    w->startBtn->click();
    return followSpin(f, w);
}

// The numbers of the draw history, in drawing order.
inline QStringList drawnNumbers(MainWin* w) {
    QStringList numbers;
    for (int row = 0; row < w->clist->rowCount(); ++row) numbers << w->clist->cell(row, 0);
    return numbers;
}
