#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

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
    // Room in the board's top right corner that covers no disc, when the stage asks for it.
    QRect corner;
    // With max at most 100 cell n - 1 is number n's, whether drawn or not; above that the cells
    // hold the drawn numbers, the newest first.
    bool everyNumber = true;
    int columns = 1;
    int cells = 0;
    int pitch = 1;       // from one cell to the next, across and down
    int diameter = 1;    // of a disc
    QPoint first;        // the top left corner of the first cell's disc
    int numberSize = 1;  // the pixel size of a disc's digits
    // In a game of 75, the numbers as a card has them: each in the column of its letter, B to O,
    // headed by the letter; or, where that gives larger discs, in five rows led by the letters.
    bool byLetter = false;
    bool letterRows = false;

    QRect cell(int index) const;
    // Where the letter of column 0..4 stands, as large as a disc.
    QRect letterCell(int column) const;

private:
    QRect gridCell(int across, int down) const;
};

// What the hall screen is asked for besides the game: room below the board of a share of the
// height, room in the board's top right corner of a size in shares of the height (none when 0),
// and the board of a game of 75 by the card's letters.
struct HallAsks {
    double room = 0;
    QSizeF corner = {};
    bool byLetter = false;
};

// The layout for a screen of the given pixels and a game of max numbers.
HallLayout hallLayout(const QSize& screen, int max, const HallAsks& asks = {});

}  // namespace audience
