#include "extras/hub.h"
#include "game/game.h"
#include "online/invitation.h"
#include "online/online.h"
#include "online/pagewriter.h"
#include "online/service.h"
#include "online/settingspage.h"

// Resources of a static library must be registered by hand, outside any namespace.
static void registerPage() {
    Q_INIT_RESOURCE(online);
    Q_INIT_RESOURCE(online_bundle);
}

namespace online {

void install(game::Game& game, ExtrasHub& hub) {
    registerPage();
    auto* service = new Service(game);
    showOnAudience(game);
    QObject::connect(hub.addAction(QStringLiteral("オンライン用ページを書き出す...")),
                     &QAction::triggered, service, [] { writeOnlinePage(); });
    hub.addSettingsPage(QStringLiteral("オンライン配信"),
                        [service] { return makeSettingsPage(service); });
}

}  // namespace online
