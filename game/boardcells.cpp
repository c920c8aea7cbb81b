/*
 * Forwards straight to the main window's own cell and metal functions, computing nothing itself.
 */
#include "game/boardcells.h"

#include "mainwin/boardgeometry.h"
#include "mainwin/gamearea.h"

namespace game {

QRect boardCell(int index, int columns) {
    return board::cell(index, columns);
}

QImage metalColumn(int height) {
    return brushedMetalColumn(height);
}

}  // namespace game
