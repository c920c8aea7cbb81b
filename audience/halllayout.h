#pragma once

#include <QRect>
#include <QSize>

// Where the hall screen puts the ball and the board: a layout of its own for a screen seen from
// the back of a hall, not the main window's scaled, in the screen's own pixels.
namespace audience {

struct HallLayout {
    // The ball's square: the ball is the circle inside it, as large as the height allows.
    QRect ball;
    // The board's area beside the ball.
    QRect board;
    // Room that covers nothing of the game, below the board, when the stage asks for it.
    QRect room;
    // With max at most 100 cell n - 1 is number n's, whether drawn or not; above that the cells
    // hold the drawn numbers, the newest first.
    bool everyNumber = true;
    int columns = 1;
    int cells = 0;
    int pitch = 1;       // from one cell to the next, across and down
    int diameter = 1;    // of a disc
    QPoint first;        // the top left corner of the first cell's disc
    int numberSize = 1;  // the pixel size of a disc's digits

    QRect cell(int index) const;
};

// The layout for a screen of the given pixels, a game of max numbers, and room of the given
// share of the height asked for (0 for none).
HallLayout hallLayout(const QSize& screen, int max, double roomShare);

}  // namespace audience
