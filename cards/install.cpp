#include <QWidget>

#include "cards/cards.h"
#include "cards/seriespage.h"
#include "extras/hub.h"

namespace cards {

void install(MainWin* window) {
    ExtrasHub* hub = ExtrasHub::of(window);
    hub->addSettingsPage(QStringLiteral("カード"), [] { return makeSeriesPage(); });
}

}  // namespace cards
