#include <QAction>
#include <QMenu>
#include <QWidget>

#include "cards/cards.h"
#include "cards/checkwindow.h"
#include "cards/game.h"
#include "cards/printing.h"
#include "cards/seriespage.h"
#include "extras/hub.h"
#include "mainwin/mainwin.h"
#include "platform/dialogs.h"

namespace cards {

namespace {

const QString kPrintEntry = QStringLiteral("カードを印刷...");
const QString kCheckEntry = QStringLiteral("カードを確認...");

// With another highest number than the cards', the entries say why they cannot be used. The
// check entry stays enabled so that its key, which outlives the menu's last look, still answers.
void followGame(MainWin* window, QAction* print, QAction* checkEntry) {
    const QString why = unfitGame(*window);
    const QString suffix = why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why);
    print->setText(kPrintEntry + suffix);
    checkEntry->setText(kCheckEntry + suffix);
    print->setEnabled(why.isEmpty());
}

void checkCard(MainWin* window) {
    if (const QString why = unfitGame(*window); !why.isEmpty()) {
        dialogs().message(why + QStringLiteral("。"), {});
        return;
    }
    CheckWindow::open(window);
}

}  // namespace

void install(MainWin* window) {
    ExtrasHub* hub = ExtrasHub::of(window);
    QAction* print = hub->addAction(kPrintEntry);
    QAction* checkEntry = hub->addAction(kCheckEntry, QKeySequence(QStringLiteral("Ctrl+K")));
    QObject::connect(print, &QAction::triggered, window, [window] { printCards(window); });
    QObject::connect(checkEntry, &QAction::triggered, window, [window] { checkCard(window); });
    QObject::connect(hub->menu(), &QMenu::aboutToShow, print,
                     [window, print, checkEntry] { followGame(window, print, checkEntry); });
    hub->addSettingsPage(QStringLiteral("カード"), [] { return makeSeriesPage(); });
}

}  // namespace cards
