#pragma once

#include <QPushButton>

#include "mainwin/mainwin.h"
#include "tests/support/fixture.h"

// Plays one number draw, after which the prize buttons are enabled.
inline void drawNumber(Fixture& f, MainWin* w) {
    w->startBtn->click();
    f.advance(2000);
}

// Scripts the ball colour and then the row picked at each of the twelve steps of a prize draw.
inline void scriptPrizeDraw(Fixture& f, int pick) {
    f.random.script({0, 0, 0});
    for (int step = 0; step < 12; ++step) f.random.script({pick});
}
