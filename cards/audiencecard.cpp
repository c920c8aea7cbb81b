#include "cards/audiencecard.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "cards/card.h"
#include "cards/drawn.h"
#include "cards/face.h"
#include "cards/series.h"
#include "cards/verdict.h"
#include "game/game.h"
#include "platform/fonts.h"

namespace cards {

namespace {

// The card takes most of the hall's height, on white paper over the dimmed game, and its verdict
// stands beside it as large as the room there allows.
constexpr double kShare = 0.92;
constexpr double kPaperMargin = 0.03;
const QColor kBingo(0xc8, 0x14, 0x28);

// Measures the text at size 100 and scales in proportion: 200 wide with 300 allowed gives 150,
// unless largest is less. Empty text measures 0, so the divisor is held at 1 or more, and the
// pixel size never falls below 1, as Qt needs it above 0.
QFont fitted(const QString& text, double width, double largest) {
    QFont font = osaka(100);
    const double measured = QFontMetricsF(font).horizontalAdvance(text);
    font.setPixelSize(std::max(1, int(std::min(largest, 100 * width / std::max(measured, 1.0)))));
    return font;
}

void paintVerdict(QPainter& painter, const QRectF& room, const QString& headline,
                  const QString& label, bool bingo) {
    QFont big = fitted(headline, room.width() * 0.9, room.height() * 0.4);
    // The weight is set after fitting, so the metrics are taken from the heavier font and the
    // centring uses the width really drawn.
    big.setWeight(QFont::Black);
    const QFontMetricsF metrics(big);
    const double baseline = room.center().y();
    QPainterPath path;
    path.addText(room.center().x() - metrics.horizontalAdvance(headline) / 2, baseline, big,
                 headline);
    // A white edge round the letters, under them, so they read on the dimmed game.
    painter.strokePath(path, QPen(Qt::white, std::max(2.0, big.pixelSize() / 10.0), Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, bingo ? kBingo : QColor(0x22, 0x22, 0x22));
    painter.setFont(fitted(label, room.width() * 0.8, big.pixelSize() * 0.35));
    painter.setPen(Qt::white);
    // The label hangs below the headline's descent, so the letters above do not run into it.
    painter.drawText(QRectF(room.left(), baseline + metrics.descent() + room.height() * 0.04,
                            room.width(), room.height() * 0.2),
                     Qt::AlignHCenter | Qt::AlignTop, label);
}

}  // namespace

void showOnAudience(game::Game* game, int number, const QString& series, const Card& card,
                    const Check& check) {
    // With no screen open the call does nothing, so callers request the screen first.
    if (!game->stage().screenOpen()) return;
    const QString message = verdictOf(check, 0).headline;
    // Captured by copy, as the painting may happen long after the caller's card and check are
    // gone.
    game->stage().show(game::Stage::Piece::Card, [=](QPainter& painter, const QRectF& area) {
        painter.save();
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.fillRect(area, QColor(0, 0, 0, 170));
        const double height = area.height() * kShare;
        // The margin is 4% of the area's height. An area 1080 high gives a card 993.6 high with
        // 43.2 above and below.
        const double margin = area.height() * (1 - kShare) / 2;
        // Beside the card when the screen is wide enough, else over it.
        const double verdictWidth = std::max(area.width() - height * kCardAspect - 3 * margin, 0.0);
        // The verdict's width is what remains after the card and three margins: left of the card,
        // between the two, and right of the verdict. It must exceed half the card's height, 496.8
        // in the same example, or the card is centred and the verdict is painted across it.
        const bool beside = verdictWidth > height * 0.5;
        QRectF paper(0, 0, height * kCardAspect, height);
        if (beside)
            paper.moveTopLeft(QPointF(area.left() + margin, area.top() + margin));
        else
            paper.moveCenter(area.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(paper, height * 0.02, height * 0.02);
        const double inset = height * kPaperMargin;
        paintCard(painter, paper.adjusted(inset, inset, -inset, -inset), card,
                  {number, series, message}, &check);
        // Without ビンゴ！ or リーチ the card's number alone stands beside it.
        if (beside || !message.isEmpty()) {
            const QRectF room =
                beside ? QRectF(paper.right() + margin, area.top() + margin, verdictWidth, height)
                       : paper;
            // With no message the card's number moves up into the headline's place and the label
            // stays empty, so the number is not shown twice.
            const bool plain = message.isEmpty();
            paintVerdict(painter, room, plain ? cardLabel(number) : message,
                         plain ? QString() : cardLabel(number), check.bingo());
        }
        painter.restore();
    });
}

void showCardOnAudience(game::Game& game, int number) {
    const QString code = series();
    if (!isIssued(code, number)) return;
    // If the screen is still closed after this request, showOnAudience drops the card.
    if (!game.stage().screenOpen()) game.stage().requestScreen();
    const Card card = deal(code, number);
    showOnAudience(&game, number, code, card, check(card, drawnNumbers(game), pattern()));
}

void takeOffAudience(game::Game& game) {
    game.stage().hide(game::Stage::Piece::Card);
}

void followOnAudience(game::Game& game) {
    auto takeOff = [&game] { takeOffAudience(game); };
    // Of the phases, only these two take the card off; a change to another leaves it up. The game
    // is also the connections' context, so they end with it and the captured reference stays
    // valid.
    QObject::connect(&game, &game::Game::phaseChanged, &game, [takeOff](game::Phase phase) {
        if (phase == game::Phase::Spinning || phase == game::Phase::PrizeDraw) takeOff();
    });
    QObject::connect(&game, &game::Game::numberSettled, &game, takeOff);
    QObject::connect(&game, &game::Game::prizeWon, &game, takeOff);
    QObject::connect(&game, &game::Game::newGame, &game, takeOff);
}

}  // namespace cards
