#pragma once

#include <QImage>
#include <QRect>

// The main window's board geometry and look, for whatever draws that same board elsewhere.
namespace game {

// The cell of the index-th disc of a board of the given columns, in the board's pixels.
QRect boardCell(int index, int columns);
// The brushed metal of the window's look for an area of the given height, one pixel wide.
QImage metalColumn(int height);

}  // namespace game
