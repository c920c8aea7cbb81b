/*
 * Takes back the last drawn number after asking the operator. The same test decides whether to ask
 * and, once the answer is in, whether to act; the number must also still be the one named in the
 * question.
 */
#include "journal/takeback.h"

#include <QPointer>

#include "game/game.h"
#include "journal/gamejournal.h"
#include "platform/dialogs.h"

namespace journal {

namespace {

// Needs at least one drawn number, since back() on an empty list is undefined; both callers test
// canTakeBack first.
QString lastNumber(const game::Game& face) {
    return QString::number(face.drawn().back().number);
}

}  // namespace

bool canTakeBack(const GameJournal& journal) {
    const game::Game& face = journal.face();
    return face.drawnCount() > 0 && face.started() && journal.idle();
}

void offerTakeBack(GameJournal* journal) {
    if (!canTakeBack(*journal)) return;
    const QString number = lastNumber(journal->face());
    QPointer<GameJournal> alive(journal);
    dialogs().ask(QStringLiteral("%1 を取り消しますか？").arg(number),
                  {QStringLiteral("取り消す"), QStringLiteral("やめる")}, 0,
                  [alive, number](int answer) {
                      // The game may have gone on while the question was open.
                      if (!alive || answer != 0 || !canTakeBack(*alive) ||
                          lastNumber(alive->face()) != number)
                          return;
                      alive->face().takeBackLast();
                  });
}

}  // namespace journal
