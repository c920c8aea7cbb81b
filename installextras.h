#pragma once

#include "audience/audience.h"
#include "cards/install.h"
#include "extras/hub.h"
#include "game/game.h"
#include "guests/guests.h"
#include "journal/journal.h"
#include "keys/keys.h"
#include "mainwin/mainwin.h"
#include "online/online.h"
#include "voice/voice.h"

// Every extra joins the game here, and only here: the game never knows them. Each hears the game
// through its face, so the order below does not matter.
inline void installExtras(MainWin* window) {
    auto* game = new game::Game(window);
    auto* hub = new ExtrasHub(*game);
    audience::install(*game, *hub);
    cards::install(*game, *hub);
    keys::install(*game, *hub);
    journal::install(*game, *hub);
    voice::install(*game, *hub);
    guests::install(*game, *hub);
    online::install(*game, *hub);
}
