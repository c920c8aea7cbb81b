#pragma once

#include <QColor>
#include <QRect>

// Where the main window's board puts its discs and how large it writes their numbers: the one
// rule for the board itself and for anything that draws that same board elsewhere.
namespace board {

// The cells' left and top edge.
constexpr int kOrigin = 10;

// White digits on a disc as light as the ball can be still read with a dark edge.
inline const QColor kDigitEdge(0, 0, 0, 170);

// The columns in use: a hand-edited count outside 3 to 8 would break the board.
int columns(int yoko);
// The distance from one cell to the next, across and down.
int pitch(int columns);
// A disc's diameter, leaving a gap between neighbours.
int diameter(int columns);
// The cell of the index-th disc, counted left to right, row by row.
QRect cell(int index, int columns);
// The pixel size of the numbers on the discs, from the digit scale (sousa[13]) and max.
int textSize(int max, int columns, double digitScale);
// The pixel size of the number on the ball.
int ballTextSize(int max, double digitScale);

}  // namespace board
