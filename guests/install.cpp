#include "cards/cards.h"
#include "extras/hub.h"
#include "guests/card.h"
#include "guests/guests.h"
#include "guests/onscreen.h"
#include "guests/service.h"
#include "guests/settingspage.h"
#include "mainwin/mainwin.h"

// Resources of a static library must be registered by hand, outside any namespace.
static void registerPage() {
    Q_INIT_RESOURCE(guests);
}

namespace guests {

void install(MainWin* window) {
    registerPage();
    auto* service = new GuestService(window);
    // The cards are made for one highest number; another game has none.
    service->setCards(cards::kMaxCards, cardJson, [window] {
        return window->max == cards::kGameMax ? cards::series() : QString();
    });
    showOnAudience(window, service);
    ExtrasHub::of(window)->addSettingsPage(QStringLiteral("参加者用ページ"),
                                           [service] { return makeSettingsPage(service); });
}

}  // namespace guests
