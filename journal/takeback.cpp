#include "journal/takeback.h"

#include <QPointer>
#include <QPushButton>

#include "journal/gamejournal.h"
#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"

namespace journal {

namespace {

QString lastNumber(const MainWin& w) {
    return w.clist->cell(w.clist->rowCount() - 1, 0);
}

}  // namespace

bool canTakeBack(const GameJournal& journal) {
    const MainWin& w = *journal.window();
    return w.clist->rowCount() > 0 && w.startBtn->text() != caption::gameStart && journal.idle();
}

void offerTakeBack(GameJournal* journal) {
    if (!canTakeBack(*journal)) return;
    const QString number = lastNumber(*journal->window());
    QPointer<GameJournal> alive(journal);
    dialogs().ask(QStringLiteral("%1 を取り消しますか？").arg(number),
                  {QStringLiteral("取り消す"), QStringLiteral("やめる")}, 0,
                  [alive, number](int answer) {
                      // The game may have gone on while the question was open.
                      if (!alive || answer != 0 || !canTakeBack(*alive) ||
                          lastNumber(*alive->window()) != number)
                          return;
                      alive->window()->takeBackLast();
                  });
}

}  // namespace journal
