/*
 * Shows or hides the online page's invitation on the audience stage. update() decides from the
 * stored setup and the count of drawn numbers; it runs once at installation and again when a
 * relevant setting changes or a game begins or is restored. A settled number hides the card
 * directly.
 */
#include "online/invitation.h"

#include <QPainter>

#include "extras/extrasettings.h"
#include "game/game.h"
#include "guests/qrcode.h"
#include "online/setup.h"

namespace online {

namespace {

constexpr auto kPiece = game::Stage::Piece::OnlineInvitation;

// A white card with the code and the address where the local page's card lies, covering it.
void paintInvitation(QPainter& painter, const QRectF& area, const QString& url) {
    const QImage code = guests::qrCode(url, 1);
    const qreal height = area.height() * 0.21;
    // The sizes follow the area: at a height of 1000 the card is 210 high and the code 193.2,
    // leaving 8.4 above and below it.
    const QRectF card(area.left() + area.width() * 0.03,
                      area.bottom() - height - area.height() * 0.02, area.width() * 0.56, height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, height * 0.06, height * 0.06);
    const qreal side = height * 0.92;
    const QRectF square(card.left() + height * 0.04, card.top() + height * 0.04, side, side);
    // Smoothing would blur the edges of the code's squares when it is scaled up.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(square, code);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(height * 0.11)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF text(square.right() + height * 0.06, card.top() + height * 0.08,
                      card.right() - square.right() - height * 0.1, height * 0.84);
    // An address has no spaces to break at, so it may wrap at any character.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere,
                     QStringLiteral("どこからでもゲームを見る\n") + url);
}

void update(game::Game& game) {
    const Setup kept = setup();
    const bool shown =
        kept.on && kept.onAudience && !kept.pageUrl.isEmpty() && game.drawnCount() == 0;
    if (!shown) return game.stage().hide(kPiece);
    // The address is captured by value because the stage calls the painter after update() has
    // returned.
    game.stage().show(kPiece, [url = kept.pageUrl](QPainter& painter, const QRectF& area) {
        paintInvitation(painter, area, url);
    });
}

}  // namespace

void showOnAudience(game::Game& game) {
    QObject::connect(
        &extras::notifier(), &extras::Notifier::changed, &game, [&game](const QString& changed) {
            if (changed == key::onAudience || changed == key::pageUrl || changed == key::on)
                update(game);
        });
    for (auto event : {&game::Game::newGame, &game::Game::restored})
        QObject::connect(&game, event, &game, [&game] { update(game); });
    QObject::connect(&game, &game::Game::numberSettled, &game,
                     [&game] { game.stage().hide(kPiece); });
    update(game);
}

}  // namespace online
