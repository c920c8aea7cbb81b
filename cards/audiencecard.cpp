#include "cards/audiencecard.h"

#include <QPainter>

#include "cards/face.h"
#include "cards/game.h"
#include "cards/verdict.h"
#include "game/game.h"

namespace cards {

namespace {

// The card takes most of the hall's height, on white paper over the dimmed game.
constexpr double kShare = 0.94;
constexpr double kPaperMargin = 0.03;

}  // namespace

void showOnAudience(game::Game* game, int number, const QString& series, const Card& card,
                    const Check& check) {
    if (!game->stage().screenOpen()) return;
    const QString message = verdictOf(check, 0).headline;
    game->stage().show(game::Stage::Piece::Card, [=](QPainter& painter, const QRectF& area) {
        painter.fillRect(area, QColor(0, 0, 0, 160));
        const double height = area.height() * kShare;
        QRectF paper(0, 0, height * kCardAspect, height);
        paper.moveCenter(area.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(paper, height * 0.02, height * 0.02);
        const double margin = height * kPaperMargin;
        paintCard(painter, paper.adjusted(margin, margin, -margin, -margin), card,
                  {number, series, message}, &check);
    });
}

void showCardOnAudience(game::Game& game, int number) {
    const QString code = series();
    if (!isIssued(code, number)) return;
    if (!game.stage().screenOpen()) game.stage().requestScreen();
    const Card card = deal(code, number);
    showOnAudience(&game, number, code, card, check(card, drawnNumbers(game), pattern()));
}

void followOnAudience(game::Game& game) {
    auto takeOff = [&game] { game.stage().hide(game::Stage::Piece::Card); };
    QObject::connect(&game, &game::Game::phaseChanged, &game, [takeOff](game::Phase phase) {
        if (phase == game::Phase::Spinning || phase == game::Phase::PrizeDraw) takeOff();
    });
    QObject::connect(&game, &game::Game::numberSettled, &game, takeOff);
    QObject::connect(&game, &game::Game::prizeWon, &game, takeOff);
    QObject::connect(&game, &game::Game::newGame, &game, takeOff);
}

}  // namespace cards
