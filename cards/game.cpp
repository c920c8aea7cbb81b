#include "cards/game.h"

#include "cards/cards.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/text.h"

namespace cards {

QList<int> drawnNumbers(const MainWin& window) {
    QList<int> drawn;
    for (int row = 0; row < window.clist->rowCount(); ++row)
        drawn << text::val(window.clist->cell(row, 0));
    return drawn;
}

QString unfitGame(const MainWin& window) {
    if (window.max == kGameMax) return {};
    return QStringLiteral("カードは最大番号 %1 のゲーム用です（いまは %2）")
        .arg(kGameMax)
        .arg(window.max);
}

}  // namespace cards
