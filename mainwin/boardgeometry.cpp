/*
 * Works out the board's grid and number sizes by plain arithmetic, with no state; the column count
 * divides, so it must not be zero.
 */
#include "mainwin/boardgeometry.h"

#include <algorithm>

namespace board {

int columns(int yoko) {
    return std::clamp(yoko, 3, 8);
}

int pitch(int columns) {
    return int(325.0 / columns);
}

int diameter(int columns) {
    return pitch(columns) - 2;
}

QRect cell(int index, int columns) {
    // With 5 columns the pitch is 65, so index 7 falls in column 2, row 1, at 140, 75.
    const int step = pitch(columns);
    return {kOrigin + index % columns * step, kOrigin + index / columns * step, diameter(columns),
            diameter(columns)};
}

int textSize(int max, int columns, double digitScale) {
    const double cols = columns;
    if (max >= 1000) return int(345.0 / cols / 4.0 * digitScale / 100.0 + 2.0);
    if (max >= 100) return int(345.0 / cols / 3.0 * digitScale / 100.0 + 2.0);
    // Two digits share a column's width: 5 columns at scale 100 give 34.5, cut to 34.
    return int(345.0 / cols / 2.0 * digitScale / 100.0);
}

int ballTextSize(int max, double digitScale) {
    if (max >= 1000) return int(digitScale * 130 / 100);
    if (max >= 100) return int(digitScale * 160 / 100);
    return int(digitScale * 200 / 100);
}

}  // namespace board
