#include "cards/cards.h"
#include "extras/hub.h"
#include "game/game.h"
#include "guests/card.h"
#include "guests/guests.h"
#include "guests/onscreen.h"
#include "guests/service.h"
#include "guests/settingspage.h"

// Resources of a static library must be registered by hand, outside any namespace.
static void registerPage() {
    Q_INIT_RESOURCE(guests);
}

namespace guests {

void install(game::Game& game, ExtrasHub& hub) {
    registerPage();
    auto* service = new GuestService(game);
    // The cards are made for one highest number; another game has none.
    service->setCards(cards::kMaxCards, cardJson, [&game] {
        return game.max() == cards::kGameMax ? cards::seriesForPhones() : QString();
    });
    showOnAudience(game, service);
    hub.addSettingsPage(QStringLiteral("参加者用ページ"),
                        [service] { return makeSettingsPage(service); });
}

}  // namespace guests
