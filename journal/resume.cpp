#include "journal/resume.h"

#include <QPointer>

#include "game/game.h"
#include "journal/gamefile.h"
#include "journal/gamejournal.h"
#include "journal/previous.h"
#include "platform/dialogs.h"

namespace journal {

namespace {

// Plays on with the saved game, and says plainly what of it could not be used.
void bringBack(GameJournal* journal, const ReadGame& read, const QString& which) {
    QStringList dropped = read.dropped;
    journal->restore(read.game, dropped);
    if (dropped.isEmpty()) return;
    dialogs().message(which +
                          QStringLiteral("を戻しました。\n"
                                         "記録のうち次のものは使えないため外しました：\n・") +
                          dropped.join(QStringLiteral("\n・")),
                      {});
}

// The game the operator does not play on stays as the previous game, so nothing is lost.
void setAside(GameJournal* journal, int draws) {
    const QString kept = movePrevious(gamePath());
    if (kept.isEmpty()) return;
    journal->setPrevious(kept, draws);
    if (const QString told = keptElsewhere(kept); !told.isEmpty()) dialogs().notice(told);
}

}  // namespace

void offerResume(GameJournal* journal) {
    const ReadGame read = loadGame(gamePath(), journal->face().max());
    journal->numberAfter(read.game.number);
    const int draws = int(read.game.draws.size());
    if (draws == 0) return;
    if (read.game.finished || draws >= read.game.max) {
        setAside(journal, draws);
        return;
    }
    QPointer<GameJournal> alive(journal);
    dialogs().ask(QStringLiteral("前回のゲーム（%1個抽選済み）を続けますか？").arg(draws),
                  {QStringLiteral("続ける"), QStringLiteral("新しいゲーム")}, 0,
                  [alive, read, draws](int answer) {
                      if (!alive) return;
                      if (answer == 0)
                          bringBack(alive, read, QStringLiteral("前回のゲーム"));
                      else
                          setAside(alive, draws);
                  });
}

bool canGoBack(const GameJournal& journal) {
    return journal.previousDraws() > 0 && journal.idle();
}

void offerPrevious(GameJournal* journal) {
    if (!canGoBack(*journal)) return;
    const ReadGame read = loadGame(journal->previousPath(), journal->face().max());
    const int draws = int(read.game.draws.size());
    // The journal may remember draws that the file no longer yields. Clearing path and count keeps
    // the same empty offer from coming back.
    if (draws == 0) {
        journal->setPrevious({}, 0);
        dialogs().message(QStringLiteral("戻せる直前のゲームがありません。"), {});
        return;
    }
    QString question = QStringLiteral("直前のゲーム（%1 個抽選済み）に戻しますか？").arg(draws);
    const int playing = int(journal->game().draws.size());
    if (playing > 0)
        question += QStringLiteral("\nいまのゲーム（%1 個抽選済み）は直前のゲームとして残ります。")
                        .arg(playing);
    QPointer<GameJournal> alive(journal);
    dialogs().ask(question, {QStringLiteral("戻す"), QStringLiteral("やめる")}, 0,
                  [alive, read](int answer) {
                      // A draw may have begun while the question was open, so idleness is tested
                      // again.
                      if (!alive || answer != 0 || !alive->idle()) return;
                      // Read now rather than when asking, so numbers drawn meanwhile are kept too,
                      // and before bringBack replaces the game.
                      const GameRecord playing = alive->game();
                      if (!playing.draws.empty()) alive->keepAsPrevious(playing);
                      bringBack(alive, read, QStringLiteral("直前のゲーム"));
                  });
}

}  // namespace journal
