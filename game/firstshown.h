#pragma once

#include <functional>

class QWidget;

namespace game {

// Runs then once window has been shown and painted for the first time (at once when it is up
// already), so work that may start with the window never holds up its first paint.
void afterFirstShown(QWidget* window, std::function<void()> then);

}  // namespace game
