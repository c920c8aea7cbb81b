#pragma once

#include <QRectF>
#include <functional>

class MainWin;
class QPainter;
class QWidget;

// The audience window: the ball and the whole board, drawn at the scale that fills a projector
// or a second screen. ゲーム → 観客用画面 (F5) opens and closes it.
namespace audience {

void install(MainWin* window);

// Opens the window, or closes it when it is open.
void toggle(MainWin* window);
// The open audience window of window, or null.
QWidget* openWindow(MainWin* window);

// Draws over the game in the audience window. area is the game's rectangle in the window's own
// pixels; draw there at that resolution (text and lines, not a scaled-up picture of them).
using OverlayPainter = std::function<void(QPainter& painter, const QRectF& area)>;
// Shows draw over the game until the next number settles, a new game begins, or hideOverlay.
// The overlay is kept while the window is closed, so opening it then still shows it.
void showOverlay(MainWin* window, OverlayPainter draw);
void hideOverlay(MainWin* window);

}  // namespace audience
