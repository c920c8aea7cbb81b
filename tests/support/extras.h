#pragma once

#include "extras/hub.h"
#include "game/game.h"

class MainWin;

// The game's face and the extras' hub of a test's main window, made once per window as the
// program's start-up makes them.
game::Game& gameOf(MainWin* window);
ExtrasHub& hubOf(MainWin* window);
