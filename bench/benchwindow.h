#pragma once

#include "platform/random.h"
#include "tests/support/fixture.h"

class MainWin;

// The main window on the virtual clock in a fresh application folder, drawing with the
// application's own random generator (the test double writes down every call).
class BenchWindow {
public:
    BenchWindow();

    MainWin& open();
    // A game of max numbers in which all but left have been drawn, in a shuffled order, each with
    // a ball colour of its own.
    void drawAllBut(int max, int left);
    // count prize pictures (280 x 200 JPEG) in item/, each with the given quantity.
    void makePrizes(int count, int quantity);

    Fixture& fixture() { return m_fixture; }

private:
    SeededRandom m_random{20240601};
    Fixture m_fixture;
    MainWin* m_window = nullptr;
};
