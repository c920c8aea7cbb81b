#include <QAction>

#include "cards/card.h"
#include "cards/columns.h"
#include "cards/dealt.h"
#include "extras/hub.h"
#include "game/game.h"
#include "guests/card.h"
#include "guests/claimswindow.h"
#include "guests/guests.h"
#include "guests/hostclaims.h"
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
    auto* claims = new HostClaims(game, hub);
    QObject::connect(service, &GuestService::dealNoticed, claims, &HostClaims::noticeDealing);
    QAction* list =
        hub.addAction(QStringLiteral("申告一覧..."), QKeySequence(QStringLiteral("Ctrl+L")));
    QObject::connect(list, &QAction::triggered, claims, [claims] { ClaimsWindow::open(*claims); });
    hub.addSettingsPage(QStringLiteral("参加者用ページ"),
                        [service] { return makeSettingsPage(service); });
}

}  // namespace guests
