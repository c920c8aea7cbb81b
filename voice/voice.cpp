/*
 * Ties a Caller to the game and offers its speaker's settings in the hub.
 */
#include "voice/voice.h"

#include "extras/hub.h"
#include "game/game.h"
#include "voice/caller.h"
#include "voice/settingspage.h"

namespace voice {

void install(game::Game& game, ExtrasHub& hub) {
    install(game, hub, engineSpeaker());
}

void install(game::Game& game, ExtrasHub& hub, std::unique_ptr<Speaker> speaker) {
    auto* caller = new Caller(game, std::move(speaker));
    // The lambda holds a bare pointer, so caller must outlive every use of it.
    hub.addSettingsPage(QStringLiteral("読み上げ"),
                        [caller] { return settingsPage(caller->speaker()); });
}

}  // namespace voice
