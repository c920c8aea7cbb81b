#include "cards/install.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "cards/audiencecard.h"
#include "cards/checkwindow.h"
#include "cards/dealt.h"
#include "cards/drawn.h"
#include "cards/printing.h"
#include "cards/room.h"
#include "cards/roomonscreen.h"
#include "cards/roomwindow.h"
#include "cards/seriespage.h"
#include "extras/hub.h"
#include "game/game.h"
#include "platform/dialogs.h"

namespace cards {

namespace {

const QString kPrintEntry = QStringLiteral("カードを印刷...");
const QString kCheckEntry = QStringLiteral("カードを確認...");

// With another highest number than the cards', the entries say why they cannot be used. The
// check entry stays enabled so that its key, which outlives the menu's last look, still answers.
void followGame(const game::Game& game, QAction* print, QAction* checkEntry) {
    const QString why = unfitGame(game);
    const QString suffix = why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why);
    print->setText(kPrintEntry + suffix);
    checkEntry->setText(kCheckEntry + suffix);
    print->setEnabled(why.isEmpty());
}

void checkCard(game::Game* game) {
    if (const QString why = unfitGame(*game); !why.isEmpty()) {
        dialogs().message(why + QStringLiteral("。"), {});
        return;
    }
    CheckWindow::open(game);
}

}  // namespace

void install(game::Game& game, ExtrasHub& hub) {
    game::Game* on = &game;
    QAction* print = hub.addAction(kPrintEntry);
    QAction* checkEntry = hub.addAction(kCheckEntry, QKeySequence(QStringLiteral("Ctrl+K")));
    QObject::connect(print, &QAction::triggered, on, [on] { printCards(on); });
    QObject::connect(checkEntry, &QAction::triggered, on, [on] { checkCard(on); });
    QObject::connect(hub.menu(), &QMenu::aboutToShow, print,
                     [on, print, checkEntry] { followGame(*on, print, checkEntry); });
    hub.addSettingsPage(QStringLiteral("カード"), [on] { return makeSeriesPage(*on); });
    Room* room = &roomOf(game);
    showRoomOnAudience(game, *room);
    QAction* roomEntry = hub.addAction(QStringLiteral("会場のリーチとビンゴ"),
                                       QKeySequence(QStringLiteral("Ctrl+R")));
    QObject::connect(roomEntry, &QAction::triggered, room,
                     [room, on] { RoomWindow::open(*room, on->window()); });
    followOnAudience(game);
    // Told once the window is up, before any phone asks.
    QTimer::singleShot(0, on, [] {
        if (const QString lost = dealtLost(); !lost.isEmpty()) dialogs().notice(lost);
    });
}

}  // namespace cards
