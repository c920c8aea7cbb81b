#include "extras/hub.h"
#include "guests/guests.h"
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
    ExtrasHub::of(window)->addSettingsPage(QStringLiteral("参加者用ページ"),
                                           [service] { return makeSettingsPage(service); });
}

}  // namespace guests
